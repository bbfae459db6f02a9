#pragma once

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "quarn/graphics/timeuniform.h"

namespace quarn::pebblewick::materials {

// The glowing sphere at the laser's emitter; it reads the character
// material's "laserIntensity", which it does not own.
class LaserEmissionMaterial : public DefaultMaterial
{
public:
    explicit LaserEmissionMaterial(quarn::graphics::Uniform* intensity);
    // A clock of its own, the same intensity.
    LaserEmissionMaterial(const LaserEmissionMaterial& other);

    LaserEmissionMaterial* clone() override { return new LaserEmissionMaterial(*this); }
    void buildShader(quarn::graphics::Shader& shader) override;

    quarn::graphics::uniforms::TimeUniform* getTimeUniform() const { return m_timeUniform.get(); }
    quarn::graphics::Uniform* getIntensityUniform() const { return m_intensity; }

private:
    quarn::core::RefPtr<quarn::graphics::uniforms::TimeUniform> m_timeUniform;
    quarn::graphics::Uniform* m_intensity;
};

} // namespace quarn::pebblewick::materials
