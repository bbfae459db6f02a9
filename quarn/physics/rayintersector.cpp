/*
 * Copies the ray's origin and direction, accepts each body unless overridden, and returns the
 * front of the hit list as stored, or null when it is empty.
 */
#include "quarn/physics/rayintersector.h"

namespace quarn::physics {

RayIntersector::RayIntersector(const quarn::math::Ray& ray) : m_origin(ray.origin), m_direction(ray.direction) {}

bool RayIntersector::accept(Body*)
{
    return true;
}

const RayIntersector::Intersection* RayIntersector::firstIntersection() const
{
    return m_intersections.empty() ? nullptr : &m_intersections.front();
}

} // namespace quarn::physics
