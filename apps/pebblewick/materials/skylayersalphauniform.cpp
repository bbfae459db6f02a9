/*
 * Lets all sky box shaders read one shared vector of layer alphas. Each uniform points at that
 * vector instead of holding a copy, so a value set through the static methods needs no link to the
 * uniforms.
 */
#include "apps/pebblewick/materials/skylayersalphauniform.h"

#include "quarn/core/logger.h"

namespace quarn::pebblewick::materials {

namespace {

quarn::math::Vector& layerAlphas()
{
    // Made on first use, so an alpha can be set before a uniform exists, and its address stays
    // valid for the pointers the uniforms keep.
    static quarn::math::Vector alphas(1.0f, 1.0f, 1.0f, 1.0f);
    return alphas;
}

} // namespace

SkyLayersAlphaUniform::SkyLayersAlphaUniform() : Uniform(TYPE_VECTOR, "skyLayersAlpha")
{
    m_value = &layerAlphas();
    m_count = 4;
}

void SkyLayersAlphaUniform::setLayerAlpha(int layer, float alpha)
{
    quarn::math::Vector& alphas = layerAlphas();
    switch (layer) {
    case 0: alphas.x = alpha; break;
    case 1: alphas.y = alpha; break;
    case 2: alphas.z = alpha; break;
    case 3: alphas.w = alpha; break;
    default:
        QUARN_LOG(LOG_WARNING) << "Sky layer " << layer << " does not exist (0 to 3); its alpha stays unset"
                               << std::endl;
    }
}

const quarn::math::Vector& SkyLayersAlphaUniform::getLayerAlphas()
{
    return layerAlphas();
}

void SkyLayersAlphaUniform::resetLayerAlphas()
{
    layerAlphas() = quarn::math::Vector(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace quarn::pebblewick::materials
