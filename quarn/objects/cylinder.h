#pragma once

#include <cstdint>

#include "quarn/objects/visual.h"

namespace quarn::objects {

// A cylinder along Y around the origin with optional caps, one strip per
// band of its side and caps.
class Cylinder : public Visual
{
public:
    Cylinder();
    Cylinder(float radius, float height);
    Cylinder(float radius, std::uint32_t sides, std::uint32_t capSegment, float height, std::uint32_t hSegment);
    Cylinder(const Cylinder& other);

    void updateMesh() override;
    bool classFlag() const override { return true; }
    Visual* clone() const override { return new Cylinder(*this); }
    const quarn::scene::IntersectionList& intersect(const quarn::math::Ray& ray, Node* node) override;
    float calculateVolume() override;

    float getRadius() const { return m_radius; }
    void setRadius(float value);
    float getHeight() const { return m_height; }
    void setHeight(float value);
    // Zero sides or height segments are refused; capSegment 0 means no caps.
    void setSegments(std::uint32_t sides, std::uint32_t capSegment, std::uint32_t hSegment);
    std::uint32_t getSides() const { return m_sides; }
    std::uint32_t getCapSegment() const { return m_capSegment; }
    std::uint32_t getHSegment() const { return m_hSegment; }

private:
    float m_radius = 0.5f;
    std::uint32_t m_sides = 8;
    std::uint32_t m_capSegment = 1;
    float m_height = 1.0f;
    std::uint32_t m_hSegment = 1;
};

} // namespace quarn::objects
