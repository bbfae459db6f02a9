/*
 * Turns the texture, colour and blend factors of a sprite material into render states of a shader.
 * createShader sets what does not depend on the material's values, buildShader sets what does, and
 * the setters mark the material dirty when a value really changes.
 */
#include "quarn/graphics/spritematerial.h"

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/defaultmaterial.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::graphics {

SpriteMaterial* SpriteMaterial::clone()
{
    return new SpriteMaterial(*this);
}

Shader* SpriteMaterial::createShader(Display&)
{
    Shader* shader = new Shader;
    shader->getOrCreateCullState()->setMode(CullState::CULL_NONE);
    shader->getOrCreateDepthBufferState()->setEnabled(false);
    return shader;
}

void SpriteMaterial::buildShader(Shader& shader)
{
    shader.getOrCreateLightState()->setEnabled(false);
    if (m_texture) {
        shader.getOrCreateTextureState()->setTexture(0, m_texture);
        shader.getOrCreateMaterialState()->setVertexColor(m_color);
    } else {
        // A shader built earlier with a texture would otherwise keep its old texture state.
        shader.clearRenderState(RenderState::ID_TEXTURE);
    }
    buildAlphaBlending(shader, m_sourceBlendFactor, m_destinationBlendFactor, m_texture);
}

void SpriteMaterial::setTexture(const TextureRefPtr& texture)
{
    // The same texture again needs no rebuild, so the material is not marked dirty.
    if (m_texture == texture)
        return;
    m_texture = texture;
    setDirty();
}

void SpriteMaterial::setColor(const Color& color)
{
    if (m_color == color)
        return;
    m_color = color;
    setDirty();
}

} // namespace quarn::graphics
