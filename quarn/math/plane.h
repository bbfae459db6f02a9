#pragma once

#include <iosfwd>

#include "quarn/math/ray.h"
#include "quarn/math/vector.h"

namespace quarn::math {

// Points p with normal·p + distance = 0; the signed distance is positive on
// the side the normal points to.
struct Plane
{
    Vector normal;
    float distance = 0.0f;

    Plane() = default;
    Plane(const Plane& other) = default;
    Plane(const Vector& normal, float distance) : normal(normal), distance(distance) {}
    // Normal = normalise(directionB × directionA), through point.
    Plane(const Vector& point, const Vector& directionA, const Vector& directionB);
    Plane& operator=(const Plane& other) = default;

    float distanceTo(const Vector& p) const { return normal.dot(p) + distance; }
    float normalize();
    // Stores the ray parameter in t unless the ray is parallel; true when t ≥ 0.
    bool intersection(const Ray& ray, float& t) const;
    // Throws std::runtime_error when the ray is parallel or points away.
    Vector calcIntersection(const Ray& ray) const;
    bool intersected(const Vector& a, const Vector& b) const;
    bool intersectPlane(const Plane& other, Ray& ray) const;
    Vector reflect(const Vector& p) const;

    static bool intersectPlanes(const Plane& a, const Plane& b, const Plane& c, Vector& point);
};

// "n: x, y, z / d: distance"; there is no reader.
std::ostream& operator<<(std::ostream& os, const Plane& plane);

} // namespace quarn::math
