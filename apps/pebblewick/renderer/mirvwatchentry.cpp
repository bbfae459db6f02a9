/*
 * Loads the entry's texture on the first getQuad call, builds an unlit, alpha-blended quad for it,
 * and returns that same quad on later calls.
 */
#include "apps/pebblewick/renderer/mirvwatchentry.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/referencedtexture.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::pebblewick::renderer {

using quarn::graphics::AlphaBlendState;

quarn::objects::Grid* MirvWatchEntry::getQuad(std::uint32_t displayWidth, std::uint32_t displayHeight)
{
    // The first call settles the result: the quad keeps its size when later calls pass another
    // display size, and a failed load is not tried again.
    if (m_quad)
        return m_quad.get();
    m_texture = quarn::graphics::loadReferencedTexture(m_fileName);
    const quarn::graphics::PixelBuffer* pixels = m_texture ? m_texture->getPixelBuffer() : nullptr;
    // Without pixels there is no size to compute, and a zero display size would be a divisor
    // below.
    if (!pixels || displayWidth == 0 || displayHeight == 0) {
        m_quad = new quarn::objects::Grid(0.0f, 0.0f, 2, 2);
        return m_quad.get();
    }
    // The screen spans 2 units from -1 to 1, so a texture 128 pixels wide on a display of 1024
    // gets a width of 128 * 2 / 1024 = 0.25.
    const float width = float(pixels->getWidth()) * 2.0f / float(displayWidth);
    const float height = float(pixels->getHeight()) * 2.0f / float(displayHeight);
    m_quad = new quarn::objects::Grid(width, height, 2, 2);
    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader());
    quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
    textures->setTexture(0, m_texture);
    textures->setEnabled(true);
    AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(AlphaBlendState::BLEND_INV_SRC_ALPHA);
    shader->getOrCreateLightState()->setEnabled(false);
    m_quad->setMaterial(shader.get());
    return m_quad.get();
}

} // namespace quarn::pebblewick::renderer
