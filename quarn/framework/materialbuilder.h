#pragma once

#include <string>

#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::framework {

// Render states built from file names, for scripts. The caller takes over
// the returned state.
class MaterialBuilder
{
public:
    // An empty file name leaves that program unset.
    static quarn::graphics::ShaderProgramState* createShaderProgramState(const std::string& vertexProgramFile,
                                                                         const std::string& fragmentProgramFile);
    // The texture goes on unit 0.
    static quarn::graphics::TextureState* createTextureState(const std::string& textureFile);
};

} // namespace quarn::framework
