#pragma once

// Stand-ins for the texture and shader-program classes, which do not exist
// yet: the render states only hold them by counted pointer and compare them
// by identity, which is all these give. When the real classes arrive the
// tests must use them instead; the checks below make that impossible to
// miss.
#if __has_include("quarn/graphics/texture.h") || __has_include("quarn/graphics/shaderprogram.h")
#error "Texture or ShaderProgram exists now: make the test objects with the real classes"
#endif

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::graphics {

class Texture : public quarn::core::RefCounted
{
};

class ShaderProgram : public quarn::core::RefCounted
{
};

} // namespace quarn::graphics

namespace quarn::test {

inline quarn::core::RefPtr<quarn::graphics::Texture> stubTexture()
{
    return quarn::core::RefPtr<quarn::graphics::Texture>(new quarn::graphics::Texture);
}

inline quarn::core::RefPtr<quarn::graphics::ShaderProgram> stubProgram()
{
    return quarn::core::RefPtr<quarn::graphics::ShaderProgram>(new quarn::graphics::ShaderProgram);
}

} // namespace quarn::test
