#pragma once

#include "quarn/graphics/uniform.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::materials {

// "skyLayersAlpha": the alphas of the sky box's four layers, one vector for
// the whole program that every sky box shader reads at each bind, so a
// cutscene fades a layer without rebuilding a material.
class SkyLayersAlphaUniform : public quarn::graphics::Uniform
{
public:
    SkyLayersAlphaUniform();

    // Layer 0 to 3; any other layer is ignored with a warning.
    static void setLayerAlpha(int layer, float alpha);
    static const quarn::math::Vector& getLayerAlphas();
    // Back to (1, 1, 1, 1).
    static void resetLayerAlphas();
};

} // namespace quarn::pebblewick::materials
