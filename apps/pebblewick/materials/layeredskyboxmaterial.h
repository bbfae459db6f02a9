#pragma once

#include <vector>

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/materials/rotationuniform.h"

namespace quarn::pebblewick::materials {

// The sky box: a background on unit 0 and three cloud layers on units 1 to
// 3, each turning at the speed of its setting and fading with the shared
// sky-layer alphas.
class LayeredSkyboxMaterial : public DefaultMaterial
{
public:
    LayeredSkyboxMaterial() = default;
    // The copy starts without layer uniforms of its own: the ones of the
    // shared shader stay with the original.
    LayeredSkyboxMaterial(const LayeredSkyboxMaterial& other) : DefaultMaterial(other) {}
    ~LayeredSkyboxMaterial() override;

    LayeredSkyboxMaterial* clone() override { return new LayeredSkyboxMaterial(*this); }
    // Replaces the layer uniforms of the previous build in the current
    // level's uniform manager.
    void buildShader(quarn::graphics::Shader& shader) override;

    const std::vector<RotationUniformRefPtr>& getLayerUniforms() const { return m_layerUniforms; }

private:
    std::vector<RotationUniformRefPtr> m_layerUniforms;
};

using LayeredSkyboxMaterialRefPtr = quarn::core::RefPtr<LayeredSkyboxMaterial>;

} // namespace quarn::pebblewick::materials
