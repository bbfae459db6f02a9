#pragma once

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/materials/laserdonuttimeuniform.h"

namespace quarn::pebblewick::materials {

// One of the four rings that pulse along the laser.
class LaserDonutMaterial : public DefaultMaterial
{
public:
    explicit LaserDonutMaterial(int donutIndex);
    // Same ring, a clock of its own.
    LaserDonutMaterial(const LaserDonutMaterial& other);

    LaserDonutMaterial* clone() override { return new LaserDonutMaterial(*this); }
    void buildShader(quarn::graphics::Shader& shader) override;

    int getDonutIndex() const { return m_donutIndex; }
    LaserDonutTimeUniform* getTimeUniform() const { return m_timeUniform.get(); }

private:
    int m_donutIndex;
    LaserDonutTimeUniformRefPtr m_timeUniform;
};

} // namespace quarn::pebblewick::materials
