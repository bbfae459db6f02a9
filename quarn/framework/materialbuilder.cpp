/*
 * Creates render states through the display and fills them with programs or a texture loaded from
 * files. Both methods work alike: the state is made first, then loaded into, and it is returned as
 * a raw pointer for the caller to hold.
 */
#include "quarn/framework/materialbuilder.h"

#include "quarn/core/refptr.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/texture.h"

namespace quarn::framework {

using namespace quarn::graphics;

ShaderProgramState* MaterialBuilder::createShaderProgramState(const std::string& vertexProgramFile,
                                                              const std::string& fragmentProgramFile)
{
    ShaderProgramState* state = Display::instance().createShaderProgramState();
    // Loading can throw while no reference holds the state yet, so it has to be released here
    // before the exception travels on.
    try {
        if (!vertexProgramFile.empty())
            state->setVertexProgram(ShaderProgram::loadFromFile(vertexProgramFile, shaderprogram::TYPE_VERTEX_PROGRAM));
        if (!fragmentProgramFile.empty())
            state->setFragmentProgram(
                ShaderProgram::loadFromFile(fragmentProgramFile, shaderprogram::TYPE_FRAGMENT_PROGRAM));
    } catch (...) {
        quarn::core::RefPtr<ShaderProgramState> drop(state); // frees the unreferenced state
        throw;
    }
    return state;
}

TextureState* MaterialBuilder::createTextureState(const std::string& textureFile)
{
    TextureState* state = Display::instance().createTextureState();
    try {
        state->setTexture(0, Texture::loadFromFileWithFlags(textureFile, 0));
    } catch (...) {
        // Taking and dropping a reference frees the state, as above.
        quarn::core::RefPtr<TextureState> drop(state);
        throw;
    }
    return state;
}

} // namespace quarn::framework
