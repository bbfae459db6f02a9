/*
 * Sets the blend and depth states that both laser materials apply to their shaders.
 */
#include "apps/pebblewick/materials/laserrenderstates.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/shader.h"

namespace quarn::pebblewick::materials {

// A source of 0.2 with alpha 0.25 over a destination of 0.4 gives 0.2 + 0.4 * 0.75 = 0.5.
void setPremultipliedBlending(quarn::graphics::Shader& shader)
{
    quarn::graphics::AlphaBlendState* blend = shader.getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_ONE);
    blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
}

void setLaserRenderStates(quarn::graphics::Shader& shader)
{
    quarn::graphics::DepthBufferState* depth = shader.getOrCreateDepthBufferState();
    depth->setEnabled(true);
    // Without depth writes, overlapping glows do not hide each other.
    depth->setWritable(false);
    depth->setFunction(quarn::graphics::DepthBufferState::COMPARE_LESS_EQUAL);
    setPremultipliedBlending(shader);
}

} // namespace quarn::pebblewick::materials
