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

    void makeZero();
    bool isZero() const;
    float length() const;
    float lengthsq() const;
    float normalize();
    Vector normalized() const;
    float dot(const Vector& q) const;
    Vector cross(const Vector& q) const;
    float angle(const Vector& q) const;
    Vector interpolate(const Vector& q, float t) const;
    float spat(const Vector& a, const Vector& b) const;

    Vector operator+(const Vector& q) const;
    Vector operator-(const Vector& q) const;
    Vector& operator+=(const Vector& q);
    Vector& operator-=(const Vector& q);
    Vector operator*(float s) const;
    Vector& operator*=(float s);
    Vector operator-() const;
    const Vector& operator+() const;
};

// "x, y, z" with the stream's float formatting; w is not part of the text.
std::ostream& operator<<(std::ostream& os, const Vector& v);
// Three floats with one separator character skipped between them; w stays.
std::istream& operator>>(std::istream& is, Vector& v);

} // namespace quarn::math
