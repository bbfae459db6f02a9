/*
 * Sets up the overlay's shader state: the depth buffer is switched off and blending switched on.
 */
#include "apps/pebblewick/renderer/cutboxmaterial.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/shader.h"

namespace quarn::pebblewick::renderer {

using quarn::graphics::AlphaBlendState;

void CutBoxMaterial::buildShader(quarn::graphics::Shader& shader)
{
    if (quarn::graphics::DepthBufferState* depth = shader.getOrCreateDepthBufferState())
        depth->setEnabled(false);
    if (AlphaBlendState* blend = shader.getOrCreateAlphaBlendState()) {
        blend->setEnabled(true);
        blend->setSourceFactor(AlphaBlendState::BLEND_CONSTANT_COLOR);
        // This factor is 1 - 0.5, so half of the picture behind remains, while the constant colour
        // lets only the source's red channel through.
        blend->setDestinationFactor(AlphaBlendState::BLEND_INV_CONSTANT_ALPHA);
        blend->setBlendColor(quarn::graphics::Color(1.0f, 0.0f, 0.0f, 0.5f));
    }
}

} // namespace quarn::pebblewick::renderer
