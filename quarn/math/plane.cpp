/*
 * Builds planes and intersects them with rays, segments and each other. A point p is on a plane
 * when normal · p + distance is 0. intersectPlanes finds a corner by taking the line from
 * intersectPlane and cutting it with the third plane.
 */
#include "quarn/math/plane.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace quarn::math {

// The order B × A fixes the side: directions (1, 0, 0) and (0, 1, 0) give the normal (0, 0, -1).
// distance uses the finished normal, so normal must be declared first in the class.
Plane::Plane(const Vector& point, const Vector& directionA, const Vector& directionB)
    : normal(directionB.cross(directionA).normalized()), distance(-normal.dot(point))
{
}

// Dividing distance as well keeps the plane in place: normal (0, 0, 2) with distance -6 becomes
// (0, 0, 1) with -3, and 2 is returned.
float Plane::normalize()
{
    const float len = normal.length();
    normal.x /= len;
    normal.y /= len;
    normal.z /= len;
    distance /= len;
    return len;
}

// A ray parallel to the plane fails and leaves t alone, even if it lies in the plane. A hit behind
// the origin also fails, but t is written.
bool Plane::intersection(const Ray& ray, float& t) const
{
    const float den = normal.dot(ray.direction);
    if (den == 0.0f)
        return false;
    t = (-distance - normal.dot(ray.origin)) / den;
    return t >= 0.0f;
}

Vector Plane::calcIntersection(const Ray& ray) const
{
    float t = 0.0f;
    if (!intersection(ray, t))
        throw std::runtime_error("No intersection between ray and plane!");
    return ray.origin + ray.direction * t;
}

// Strict, so a segment that only touches the plane with an endpoint does not count.
bool Plane::intersected(const Vector& a, const Vector& b) const
{
    return distanceTo(a) * distanceTo(b) < 0.0f;
}

// Expects unit normals; parallel planes, including identical ones, fail and leave ray unchanged.
bool Plane::intersectPlane(const Plane& other, Ray& ray) const
{
    const Vector& na = normal;
    const Vector& nb = other.normal;
    const float k = na.dot(nb);
    const float det = na.length() * nb.length() - k * k;
    if (std::fabs(det) < 2.220446e-16f)
        return false;
    // For the planes x = 2 and y = 3, k is 0 and det 1, so the origin is (2, 3, 0).
    const float ca = (other.distance * k - distance) / det;
    const float cb = (distance * k - other.distance) / det;
    ray.origin = na * ca + nb * cb;
    ray.direction = na.cross(nb);
    return true;
}

Vector Plane::reflect(const Vector& p) const
{
    return p - normal * (2.0f * distanceTo(p) / normal.length());
}

bool Plane::intersectPlanes(const Plane& a, const Plane& b, const Plane& c, Vector& point)
{
    Ray line;
    if (!a.intersectPlane(b, line))
        return false;
    const float den = c.normal.dot(line.direction);
    if (den == 0.0f)
        return false;
    // Unlike intersection(), accepts a negative t, because the line extends both ways.
    const float t = (-c.distance - c.normal.dot(line.origin)) / den;
    point = line.origin + line.direction * t;
    return true;
}

std::ostream& operator<<(std::ostream& os, const Plane& plane)
{
    return os << "n: " << plane.normal << " / d: " << plane.distance;
}

} // namespace quarn::math
