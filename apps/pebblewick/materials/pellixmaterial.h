#pragma once

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "quarn/graphics/uniforms.h"

namespace quarn::pebblewick::materials {

// The player character's material: its programs read the level's shadow
// map and three vectors the character's controllers change every frame.
// Clones share those three uniforms, so every mesh of the character shows
// the same values.
class PellixMaterial : public DefaultMaterial
{
public:
    using VectorUniformRefPtr = quarn::core::RefPtr<quarn::graphics::uniforms::VectorUniform>;

    PellixMaterial();
    PellixMaterial(const PellixMaterial& other) = default;

    PellixMaterial* clone() override { return new PellixMaterial(*this); }
    // The character's colours come from its programs: nothing is written.
    void getColors(std::int32_t, std::int32_t, std::int32_t, quarn::graphics::Color&,
                   quarn::graphics::Color&) override
    {
    }
    void buildShader(quarn::graphics::Shader& shader) override;

    quarn::graphics::uniforms::VectorUniform* getCameraPosition() const { return m_cameraPosition.get(); }
    quarn::graphics::uniforms::VectorUniform* getGroundLight() const { return m_groundLight.get(); }
    quarn::graphics::uniforms::VectorUniform* getLaserIntensity() const { return m_laserIntensity.get(); }
    quarn::core::RefCounted* getExtra() const { return m_extra.get(); }
    void setExtra(quarn::core::RefCounted* extra) { m_extra = extra; }

private:
    VectorUniformRefPtr m_cameraPosition;
    VectorUniformRefPtr m_groundLight;
    VectorUniformRefPtr m_laserIntensity;
    quarn::core::RefPtr<quarn::core::RefCounted> m_extra;
};

using PellixMaterialRefPtr = quarn::core::RefPtr<PellixMaterial>;

} // namespace quarn::pebblewick::materials
