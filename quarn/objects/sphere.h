#pragma once

#include <cstdint>

#include "quarn/objects/visual.h"

namespace quarn::objects {

// A UV sphere around the origin, north pole on +Y, one strip per ring band
// (merged into one sub-mesh unless separateStrips is set).
class Sphere : public Visual
{
public:
    Sphere();
    explicit Sphere(float radius);
    Sphere(float radius, std::int32_t segments);
    Sphere(const Sphere& other);

    void updateMesh() override;
    bool classFlag() const override { return true; }
    Visual* clone() const override { return new Sphere(*this); }
    float boundingSphereRadius() override { return m_radius; }
    quarn::math::Vector boundingSphereCenter() override { return quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f); }
    const quarn::scene::IntersectionList& intersect(const quarn::math::Ray& ray, Node* node) override;
    float calculateVolume() override { return 4.1887903f * m_radius * m_radius * m_radius; }

    float getRadius() const { return m_radius; }
    void setRadius(float value);
    std::int32_t getSegments() const { return m_segments; }
    // Fewer than two segments are refused.
    void setSegments(std::int32_t value);
    bool getSeparateStrips() const { return m_separateStrips; }
    void setSeparateStrips(bool value);

private:
    float m_radius = 1.0f;
    std::int32_t m_segments = 32;
    bool m_separateStrips = false;
};

} // namespace quarn::objects
