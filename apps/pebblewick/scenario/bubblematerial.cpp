/*
 * Makes the common shader for bubble pictures and looks up their textures by key. Each call to
 * bubbleShader() returns a new shader, so changing one picture's material leaves the others alone.
 */
#include "apps/pebblewick/scenario/bubblematerial.h"

#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::pebblewick {

quarn::graphics::ShaderRefPtr bubbleShader(quarn::graphics::Texture* texture)
{
    using quarn::graphics::AlphaBlendState;
    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader());
    const quarn::graphics::Color bright(5.0f, 5.0f, 5.0f, 1.0f);
    quarn::graphics::MaterialState* material = shader->getOrCreateMaterialState();
    material->setAmbient(bright);
    material->setDiffuse(bright);
    AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(AlphaBlendState::BLEND_INV_SRC_ALPHA);
    // The pictures of a bubble overlap and are blended, so none of them may block another through
    // the depth buffer.
    shader->getOrCreateDepthBufferState()->setWritable(false);
    // Without a texture no texture state is created, and the shader draws the plain bright colour.
    if (texture)
        shader->getOrCreateTextureState()->setTexture(0, quarn::graphics::TextureRefPtr(texture));
    return shader;
}

quarn::graphics::Texture* bubbleTexture(const std::string& key)
{
    return quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key);
}

} // namespace quarn::pebblewick
