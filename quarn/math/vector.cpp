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

void Vector::makeZero() { *this = Vector(); }

bool Vector::isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }

float Vector::length() const { return std::sqrt(lengthsq()); }

float Vector::lengthsq() const { return x * x + y * y + z * z; }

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

float Vector::dot(const Vector& q) const { return x * q.x + y * q.y + z * q.z; }

Vector Vector::cross(const Vector& q) const
{
    return Vector(y * q.z - z * q.y, z * q.x - x * q.z, x * q.y - y * q.x);
}

float Vector::angle(const Vector& q) const
{
    // Rounding can push the cosine of nearly parallel vectors past 1.
    const float c = std::clamp(dot(q) / (length() * q.length()), -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(c)));
}

Vector Vector::interpolate(const Vector& q, float t) const
{
    const float s = 1.0f - t;
    return Vector(x * s + q.x * t, y * s + q.y * t, z * s + q.z * t);
}

float Vector::spat(const Vector& a, const Vector& b) const { return dot(a.cross(b)); }

Vector Vector::operator+(const Vector& q) const { return Vector(x + q.x, y + q.y, z + q.z); }

Vector Vector::operator-(const Vector& q) const { return Vector(x - q.x, y - q.y, z - q.z); }

Vector& Vector::operator+=(const Vector& q)
{
    x += q.x;
    y += q.y;
    z += q.z;
    return *this;
}

Vector& Vector::operator-=(const Vector& q)
{
    x -= q.x;
    y -= q.y;
    z -= q.z;
    return *this;
}

Vector Vector::operator*(float s) const { return Vector(x * s, y * s, z * s); }

Vector& Vector::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

Vector Vector::operator-() const { return Vector(-x, -y, -z); }

const Vector& Vector::operator+() const { return *this; }

std::ostream& operator<<(std::ostream& os, const Vector& v)
{
    return os << v.x << ", " << v.y << ", " << v.z;
}

std::istream& operator>>(std::istream& is, Vector& v)
{
    is >> v.x;
    is.ignore(1);
    is >> v.y;
    is.ignore(1);
    is >> v.z;
    return is;
}

} // namespace quarn::math
