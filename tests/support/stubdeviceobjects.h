#pragma once

// Texture and shader-program objects for render-state tests, which only
// hold them by counted pointer and compare them by identity.

#include <cstddef>
#include <string>

#include "quarn/core/refptr.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/texture.h"

namespace quarn::test {

// A program of no back end: it has no listing and compiles to nothing.
class StubShaderProgram : public quarn::graphics::ShaderProgram
{
public:
    void getListing(std::string& listing) const override { listing.clear(); }
    quarn::graphics::ShaderProgramCompilation* createCompilation() override { return nullptr; }

protected:
    void loadCodeImpl(const char*, std::size_t, const std::string&) override {}
};

// An empty texture on the display singleton.
inline quarn::core::RefPtr<quarn::graphics::Texture> stubTexture()
{
    return quarn::core::RefPtr<quarn::graphics::Texture>(new quarn::graphics::Texture);
}

inline quarn::core::RefPtr<quarn::graphics::ShaderProgram> stubProgram()
{
    return quarn::core::RefPtr<quarn::graphics::ShaderProgram>(new StubShaderProgram);
}

} // namespace quarn::test
