/*
 * Holds the shared constants, the functions that need a square root or an arc cosine, and the text
 * form, in which operator>> reads back what operator<< writes.
 */
#include "quarn/math/vector.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

namespace quarn::math {

const Vector Vector::ZERO(0.0f, 0.0f, 0.0f, 1.0f);
const Vector Vector::EPSILON(1e-5f, 1e-5f, 1e-5f, 1e-5f);
const Vector Vector::AXIS_X(1.0f, 0.0f, 0.0f, 1.0f);
const Vector Vector::AXIS_Y(0.0f, 1.0f, 0.0f, 1.0f);
const Vector Vector::AXIS_Z(0.0f, 0.0f, 1.0f, 1.0f);
const Vector Vector::AXIS_XYZ(1.0f, 1.0f, 1.0f, 1.0f);

float Vector::length() const { return std::sqrt(lengthsq()); }

// Returns the length from before the scaling: (3, 0, 4) answers 5 and becomes (0.6, 0, 0.8). The
// vector must not be zero, as the length is the divisor.
float Vector::normalize()
{
    const float len = length();
    const float inv = 1.0f / len;
    x *= inv;
    y *= inv;
    z *= inv;
    return len;
}

Vector Vector::normalized() const
{
    const float inv = 1.0f / length();
    return Vector(x * inv, y * inv, z * inv);
}

float Vector::angle(const Vector& q) const
{
    // Rounding can push the cosine of nearly parallel vectors past 1.
    const float c = std::clamp(dot(q) / (length() * q.length()), -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(c)));
}

std::ostream& operator<<(std::ostream& os, const Vector& v)
{
    return os << v.x << ", " << v.y << ", " << v.z;
}

std::istream& operator>>(std::istream& is, Vector& v)
{
    is >> v.x;
    // Drops the comma; the next extraction skips the blank as leading whitespace.
    is.ignore(1);
    is >> v.y;
    is.ignore(1);
    is >> v.z;
    return is;
}

} // namespace quarn::math
