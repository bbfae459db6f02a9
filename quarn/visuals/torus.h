#pragma once

#include <cstdint>

#include "quarn/objects/visual.h"

namespace quarn::visuals {

// A tube swept along a torus-knot curve: with p = 1 and q = 0 a plain torus
// whose centre circle has the major radius and lies in the plane y = R.
// The fields have plain accessors; who changes one raises the matching flag
// (FLAG_VERTICES_DIRTY for the radii, scales and curve, FLAG_MESH_DIRTY for
// the ring and side counts).
class Torus : public quarn::objects::Visual
{
public:
    Torus() = default;
    Torus(const Torus& other) = default;

    void updateMesh() override;
    void updateVertices() override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new Torus(*this); }

    std::int32_t getRings() const { return m_rings; }
    void setRings(std::int32_t rings) { m_rings = rings; }
    std::int32_t getSides() const { return m_sides; }
    void setSides(std::int32_t sides) { m_sides = sides; }
    float getMajorRadius() const { return m_majorRadius; }
    void setMajorRadius(float radius) { m_majorRadius = radius; }
    float getMinorRadius() const { return m_minorRadius; }
    void setMinorRadius(float radius) { m_minorRadius = radius; }
    float getUScale() const { return m_uScale; }
    void setUScale(float scale) { m_uScale = scale; }
    float getVScale() const { return m_vScale; }
    void setVScale(float scale) { m_vScale = scale; }
    float getP() const { return m_p; }
    void setP(float p) { m_p = p; }
    float getQ() const { return m_q; }
    void setQ(float q) { m_q = q; }

private:
    std::int32_t m_rings = 64;
    std::int32_t m_sides = 32;
    float m_majorRadius = 1.0f;
    float m_minorRadius = 0.5f;
    float m_uScale = 1.0f;
    float m_vScale = 1.0f;
    float m_p = 1.0f;
    float m_q = 0.0f;
};

} // namespace quarn::visuals
