/*
 * Builds rotations from axis-angle, Euler angles, vectors or matrices, combines them by the
 * quaternion product and blends them over time. Vectors are rotated by way of a matrix, and
 * matrix, slerp and squad take their input as unit length without normalising it. norm is the
 * squared length, and inverse, dot, exponent and logDifference work with that square. squad is
 * three slerps, and the control quaternions for it come from logDifference and exponent.
 */
#include "quarn/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "quarn/math/matrix.h"

namespace quarn::math {

namespace {

// The trigonometry runs through the double-precision library functions.
float sinOf(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cosOf(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float acosOf(float a) { return static_cast<float>(std::acos(static_cast<double>(a))); }
float atanOf(float a) { return static_cast<float>(std::atan(static_cast<double>(a))); }

Quaternion scaled(const Quaternion& q, float s) { return Quaternion(q.x * s, q.y * s, q.z * s, q.w * s); }

} // namespace

const Quaternion Quaternion::IDENTITY(0.0f, 0.0f, 0.0f, 1.0f);
const Quaternion Quaternion::EPSILON(1e-5f, 1e-5f, 1e-5f, 1e-5f);

Quaternion::Quaternion(const Vector& axis, float angle) : x(0.0f), y(0.0f), z(0.0f), w(1.0f)
{
    const float len = axis.length();
    // An axis this short gives no direction, so the identity from the initialiser list stays.
    if (len < 1e-5f)
        return;
    // One factor both normalises the axis and applies the half-angle sine, which is why the axis
    // may have any usable length.
    const float s = sinOf(angle * 0.5f) / len;
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
    w = cosOf(angle * 0.5f);
}

void Quaternion::makeIdentity() { *this = IDENTITY; }

float Quaternion::norm() const { return x * x + y * y + z * z + w * w; }

// Returns the length from before the scaling; norm must not be 0.
float Quaternion::normalize()
{
    const float len = std::sqrt(norm());
    const float inv = 1.0f / len;
    x *= inv;
    y *= inv;
    z *= inv;
    // Keeps acos of w defined against rounding.
    w = std::clamp(w * inv, -1.0f, 1.0f);
    return len;
}

float Quaternion::dotUnit(const Quaternion& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }

// The divisor is the product of the squared lengths, so for unit quaternions this equals dotUnit.
float Quaternion::dot(const Quaternion& q) const { return dotUnit(q) / (norm() * q.norm()); }

Quaternion Quaternion::conjugate() const { return Quaternion(-x, -y, -z, w); }

Quaternion Quaternion::inverse() const
{
    const float n = norm();
    // A zero quaternion has no inverse; returning its conjugate avoids the division by zero.
    if (n == 0.0f)
        return conjugate();
    return scaled(conjugate(), 1.0f / n);
}

// Works on a normalised copy, so the object stays as it is. The result lies in 0 to 2π, as w runs
// from 1 down to -1.
float Quaternion::angle() const
{
    Quaternion q(*this);
    q.normalize();
    return 2.0f * acosOf(q.w);
}

Vector Quaternion::axis() const
{
    Quaternion q(*this);
    q.normalize();
    const float s = sinOf(acosOf(q.w));
    // Near a zero or full turn the sine vanishes and the axis is arbitrary, so the x axis stands
    // in for it.
    if (std::fabs(s) > 1.1920929e-7f)
        return Vector(q.x / s, q.y / s, q.z / s, 1.0f);
    return Vector(1.0f, 0.0f, 0.0f, 1.0f);
}

Quaternion Quaternion::exponent() const
{
    // Pairs with logDifference, which also works on the squared norm.
    const float theta = norm();
    // Zero theta takes the limit of sin(theta) / theta, which is 1, so a zero quaternion yields
    // the identity.
    const float s = theta > 0.0f ? sinOf(theta) / theta : 1.0f;
    return Quaternion(x * s, y * s, z * s, cosOf(theta));
}

Quaternion Quaternion::slerp(const Quaternion& q, float t, float spin) const
{
    const float c = dotUnit(q);
    // Covers both c near 1 and c near -1, where sinTheta below would be close to 0. It also
    // catches a |c| rounded above 1 before acos sees it. The spin has no effect here, and the
    // blend is not renormalised.
    if (1.0f - std::fabs(c) < 1e-5f)
        return scaled(*this, 1.0f - t) + scaled(q, t);
    // Single-precision functions: the angles are floats already, and the
    // double ones cost twice as much on every animated bone.
    const float theta = std::acos(c);
    // Whole spins still end at q: with t = 1 and spin = 1, phi is 2π + theta, so the first weight
    // is 0 and the second is 1.
    const float phi = (spin * 6.2831855f + theta) * t;
    const float sinTheta = std::sin(theta);
    return scaled(*this, std::sin(theta - phi) / sinTheta) + scaled(q, std::sin(phi) / sinTheta);
}

Vector Quaternion::rotate(const Vector& v) const { return matrix().multiply333(v); }

// Expects unit length. A quarter turn about z has z = w ≈ 0.7071 and gives m(0, 1) = 1 and m(1, 0)
// = -1. Elements outside the 3×3 part keep what the default constructor of Matrix put there.
Matrix Quaternion::matrix() const
{
    Matrix m;
    m(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    m(1, 0) = 2.0f * (x * y - w * z);
    m(2, 0) = 2.0f * (x * z + w * y);
    m(0, 1) = 2.0f * (x * y + w * z);
    m(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    m(2, 1) = 2.0f * (y * z - w * x);
    m(0, 2) = 2.0f * (x * z - w * y);
    m(1, 2) = 2.0f * (w * x + y * z);
    m(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    return m;
}

Quaternion Quaternion::quaternionFromRotationMatrix(const Matrix& m)
{
    // With m(3, 3) = 1 the sum is 4w², so s below is 4w; the identity gives t = 4, s = 4 and w =
    // 1.
    const float t = m(0, 0) + m(1, 1) + m(2, 2) + m(3, 3);
    if (t >= 1.0f) {
        const float s = 2.0f * std::sqrt(t);
        return Quaternion((m(1, 2) - m(2, 1)) / s, (m(2, 0) - m(0, 2)) / s, (m(0, 1) - m(1, 0)) / s,
                          s / 4.0f);
    }
    // Here w is small, so the largest diagonal element picks the component to divide by, keeping s
    // well away from 0. A half turn about x has the diagonal 1, -1, -1: i = 0, s = 4 and x = 1.
    int i = m(0, 0) > m(1, 1) ? 0 : 1;
    if (m(2, 2) > m(i, i))
        i = 2;
    // j and k follow i cyclically, which keeps the sign of w right for each choice of i.
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float s = 2.0f * std::sqrt(m(i, i) - m(j, j) - m(k, k) + 1.0f);
    float c[3];
    c[i] = s / 4.0f;
    c[j] = (m(i, j) + m(j, i)) / s;
    c[k] = (m(i, k) + m(k, i)) / s;
    return Quaternion(c[0], c[1], c[2], (m(j, k) - m(k, j)) / s);
}

// Both vectors must be unit length, since their dot product is taken as the cosine of the angle.
Quaternion Quaternion::quaternionFromVectors(const Vector& a, const Vector& b)
{
    return Quaternion(b.cross(a).normalized(), acosOf(a.dot(b)));
}

Quaternion Quaternion::lookAtQuaternion(const Vector& position, const Vector& target, const Vector& up)
{
    Matrix view = Matrix::lookAtMatrix(position, target, up);
    // The result describes the inverse of the view matrix's rotation, not the view rotation
    // itself.
    view.invert3x3();
    return quaternionFromRotationMatrix(view);
}

Quaternion Quaternion::fromEulerAngles(float x, float y, float z)
{
    const Quaternion qx(sinOf(x / 2.0f), 0.0f, 0.0f, cosOf(x / 2.0f));
    const Quaternion qy(0.0f, sinOf(y / 2.0f), 0.0f, cosOf(y / 2.0f));
    const Quaternion qz(0.0f, 0.0f, sinOf(z / 2.0f), cosOf(z / 2.0f));
    // The product does not commute, so this order is part of the meaning of the three angles.
    return qx * qy * qz;
}

Quaternion Quaternion::logDifference(const Quaternion& a, const Quaternion& b)
{
    const Quaternion p = a.inverse() * b;
    const float s = p.norm();
    const float d = a.dot(b);
    // A zero d would leave the ratio undefined; π/2 is the limit of the arctangent.
    float phi = d == 0.0f ? 1.5707964f : atanOf(s / d);
    if (s != 0.0f)
        phi /= s;
    return Quaternion(p.x * phi, p.y * phi, p.z * phi, 0.0f);
}

Quaternion Quaternion::squad(const Quaternion& p, const Quaternion& q, const Quaternion& a,
                             const Quaternion& b, float t, float spin)
{
    const Quaternion s1 = p.slerp(q, t, spin);
    const Quaternion s2 = a.slerp(b, t, spin);
    // The weight 2t(1 - t) is 0 at both ends, so the curve meets p and q exactly, and peaks at 0.5
    // halfway, where the control quaternions pull hardest.
    return s1.slerp(s2, 2.0f * t * (1.0f - t), 0.0f);
}

Quaternion Quaternion::operator+(const Quaternion& q) const
{
    return Quaternion(x + q.x, y + q.y, z + q.z, w + q.w);
}

Quaternion Quaternion::operator-(const Quaternion& q) const
{
    return Quaternion(x - q.x, y - q.y, z - q.z, w - q.w);
}

Quaternion& Quaternion::operator+=(const Quaternion& q) { return *this = *this + q; }

Quaternion& Quaternion::operator-=(const Quaternion& q) { return *this = *this - q; }

Quaternion Quaternion::operator*(const Quaternion& q) const
{
    return Quaternion(w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                      w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z);
}

// Multiplies from the right: the old value is the left factor.
Quaternion& Quaternion::operator*=(const Quaternion& q) { return *this = *this * q; }

Quaternion Quaternion::operator-() const { return Quaternion(-x, -y, -z, -w); }

const Quaternion& Quaternion::operator+() const { return *this; }

std::ostream& operator<<(std::ostream& os, const Quaternion& q)
{
    return os << q.x << ", " << q.y << ", " << q.z << ", " << q.w;
}

std::istream& operator>>(std::istream& is, Quaternion& q)
{
    is >> q.x;
    // Skips the single comma that operator<< writes; the space after it is skipped by the next
    // extraction. If a later component fails to parse, the earlier ones are already overwritten.
    is.ignore(1);
    is >> q.y;
    is.ignore(1);
    is >> q.z;
    is.ignore(1);
    is >> q.w;
    return is;
}

} // namespace quarn::math
