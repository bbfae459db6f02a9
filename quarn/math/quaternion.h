#pragma once

#include <iosfwd>

#include "quarn/math/vector.h"

namespace quarn::math {

struct Matrix;

// Rotation as (x, y, z | w), vector part first. Rotations turn clockwise seen
// from the tip of the axis, like the rotation builders of Matrix.
struct Quaternion
{
    float x;
    float y;
    float z;
    float w;

    Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    Quaternion(const Quaternion& other) = default;
    Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // Angle-axis constructor; the axis need not be unit length.
    Quaternion(const Vector& axis, float angle);
    Quaternion& operator=(const Quaternion& other) = default;

    static const Quaternion IDENTITY;
    static const Quaternion EPSILON;

    void makeIdentity();
    float norm() const;
    float normalize();
    float dotUnit(const Quaternion& q) const;
    float dot(const Quaternion& q) const;
    Quaternion conjugate() const;
    Quaternion inverse() const;
    float angle() const;
    Vector axis() const;
    Quaternion exponent() const;
    Quaternion slerp(const Quaternion& q, float t, float spin) const;
    Vector rotate(const Vector& v) const;
    Matrix matrix() const;

    static Quaternion quaternionFromRotationMatrix(const Matrix& m);
    static Quaternion quaternionFromVectors(const Vector& a, const Vector& b);
    static Quaternion lookAtQuaternion(const Vector& position, const Vector& target, const Vector& up);
    static Quaternion fromEulerAngles(float x, float y, float z);
    static Quaternion logDifference(const Quaternion& a, const Quaternion& b);
    // Spherical quadrangle interpolation from p to q with the control
    // quaternions a (leaving p) and b (arriving at q).
    static Quaternion squad(const Quaternion& p, const Quaternion& q, const Quaternion& a,
                            const Quaternion& b, float t, float spin);

    Quaternion operator+(const Quaternion& q) const;
    Quaternion operator-(const Quaternion& q) const;
    Quaternion& operator+=(const Quaternion& q);
    Quaternion& operator-=(const Quaternion& q);
    Quaternion operator*(const Quaternion& q) const;
    Quaternion& operator*=(const Quaternion& q);
    Quaternion operator-() const;
    const Quaternion& operator+() const;
};

std::ostream& operator<<(std::ostream& os, const Quaternion& q);
std::istream& operator>>(std::istream& is, Quaternion& q);

} // namespace quarn::math
