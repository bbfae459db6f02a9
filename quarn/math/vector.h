#pragma once

#include <iosfwd>

namespace quarn::math {

// Position or direction of three floats; w is 1 for points and for almost
// every result, and the operations work on x, y and z only.
struct Vector
{
    float x;
    float y;
    float z;
    float w;

    Vector() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    Vector(const Vector& other) = default;
    explicit Vector(const float* f) : x(f[0]), y(f[1]), z(f[2]), w(1.0f) {}
    Vector(float x, float y, float z) : x(x), y(y), z(z), w(1.0f) {}
    Vector(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    Vector& operator=(const Vector& other) = default;

    static const Vector ZERO;
    static const Vector EPSILON;
    static const Vector AXIS_X;
    static const Vector AXIS_Y;
    static const Vector AXIS_Z;
    static const Vector AXIS_XYZ;

    // The small operations are inline: culling and curve code call them in
    // tight loops.
    void makeZero() { *this = Vector(); }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    float length() const;
    float lengthsq() const { return x * x + y * y + z * z; }
    float normalize();
    Vector normalized() const;
    float dot(const Vector& q) const { return x * q.x + y * q.y + z * q.z; }
    Vector cross(const Vector& q) const { return Vector(y * q.z - z * q.y, z * q.x - x * q.z, x * q.y - y * q.x); }
    float angle(const Vector& q) const;
    Vector interpolate(const Vector& q, float t) const
    {
        const float s = 1.0f - t;
        return Vector(x * s + q.x * t, y * s + q.y * t, z * s + q.z * t);
    }
    float spat(const Vector& a, const Vector& b) const { return dot(a.cross(b)); }

    Vector operator+(const Vector& q) const { return Vector(x + q.x, y + q.y, z + q.z); }
    Vector operator-(const Vector& q) const { return Vector(x - q.x, y - q.y, z - q.z); }
    Vector& operator+=(const Vector& q)
    {
        x += q.x;
        y += q.y;
        z += q.z;
        return *this;
    }
    Vector& operator-=(const Vector& q)
    {
        x -= q.x;
        y -= q.y;
        z -= q.z;
        return *this;
    }
    Vector operator*(float s) const { return Vector(x * s, y * s, z * s); }
    Vector& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector operator-() const { return Vector(-x, -y, -z); }
    const Vector& operator+() const { return *this; }
};

// "x, y, z" with the stream's float formatting; w is not part of the text.
std::ostream& operator<<(std::ostream& os, const Vector& v);
// Three floats with one separator character skipped between them; w stays.
std::istream& operator>>(std::istream& is, Vector& v);

} // namespace quarn::math
