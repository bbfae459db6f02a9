#pragma once

#include <cstdint>
#include <vector>

#include "quarn/math/ray.h"
#include "quarn/math/vector.h"

namespace quarn::physics {

class Body;

// The query object of a space's ray test: the ray, whether only the nearest
// or every hit is kept, and the hits the back end found, in its order.
class RayIntersector
{
public:
    enum Mode : std::int32_t
    {
        MODE_NEAREST = 0,
        MODE_ALL = 1
    };

    struct Intersection
    {
        float distance = 0.0f; // hit fraction times the length of the test
        quarn::math::Vector point;
        quarn::math::Vector normal;
        Body* body = nullptr; // not owned
    };
    using IntersectionList = std::vector<Intersection>;

    explicit RayIntersector(const quarn::math::Ray& ray);
    virtual ~RayIntersector() = default;

    // Whether the ray may hit the body; subclasses skip bodies here.
    virtual bool accept(Body* body);

    const Intersection* firstIntersection() const;

    const quarn::math::Vector& origin() const { return m_origin; }
    const quarn::math::Vector& direction() const { return m_direction; }
    std::int32_t mode() const { return m_mode; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    IntersectionList& intersections() { return m_intersections; }
    const IntersectionList& intersections() const { return m_intersections; }

private:
    quarn::math::Vector m_origin;
    quarn::math::Vector m_direction;
    std::int32_t m_mode = MODE_ALL;
    IntersectionList m_intersections;
};

} // namespace quarn::physics
