/*
 * Implements the 4×4 transform: products, inverses, builders and text form. There are two kinds of
 * product: multiply and multiply44 use all sixteen elements and suit projections, while operator*
 * and multiply3 treat the fourth row as (0, 0, 0, 1). The in-place inverses all end in inverse(),
 * after first overwriting the parts they disregard. Most builders start from the default identity
 * and set only the elements that differ.
 */
#include "quarn/math/matrix.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

namespace quarn::math {

namespace {

float sinOf(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cosOf(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

// Row 3 goes into w, so for an affine matrix an axis comes back with w = 0 and the translation
// with w = 1.
Vector column(const Matrix& m, int c)
{
    return Vector(m(0, c), m(1, c), m(2, c), m(3, c));
}

// Upper 3×3 of the product a × b, with zero translation and (0, 0, 0, 1) below.
Matrix product3x3(const Matrix& a, const Matrix& b)
{
    // Starts as the identity, which supplies the column and row that the loops leave alone.
    Matrix r;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            r(row, c) = a(row, 0) * b(0, c) + a(row, 1) * b(1, c) + a(row, 2) * b(2, c);
    return r;
}

} // namespace

const Matrix Matrix::IDENTITY;
const Matrix Matrix::ZERO(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                          0.0f, 0.0f, 0.0f);

// Takes the upper three rows; the fourth argument of each row is a translation component.
Matrix::Matrix(float m00, float m10, float m20, float m30, float m01, float m11, float m21, float m31,
               float m02, float m12, float m22, float m32)
    : Matrix(m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, 0.0f, 0.0f, 0.0f, 1.0f)
{
}

// The initialiser list transposes from reading order to storage order: m30, the fourth argument,
// lands at index 12, which is row 0 + 4 × column 3.
Matrix::Matrix(float m00, float m10, float m20, float m30, float m01, float m11, float m21, float m31,
               float m02, float m12, float m22, float m32, float m03, float m13, float m23, float m33)
    : elements{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33}
{
}

// The w of each vector is ignored; the fourth row is fixed at (0, 0, 0, 1).
Matrix::Matrix(const Vector& right, const Vector& up, const Vector& direction, const Vector& translation)
    : elements{right.x,     right.y,     right.z,     0.0f, up.x, up.y, up.z, 0.0f, direction.x,
               direction.y, direction.z, 0.0f, translation.x, translation.y, translation.z, 1.0f}
{
}

Matrix Matrix::multiply(const Matrix& b) const
{
    // Column c of the product is this matrix times column c of b.
    const float* a = elements;
    // A separate buffer keeps both operands intact while they are read, so a matrix can be
    // multiplied by itself.
    float r[16];
    for (int c = 0; c < 4; ++c) {
        const float* column = b.elements + 4 * c;
        for (int row = 0; row < 4; ++row)
            r[row + 4 * c] = a[row] * column[0] + a[row + 4] * column[1] + a[row + 8] * column[2] +
                             a[row + 12] * column[3];
    }
    return Matrix(r);
}

// Uses v.w, so 1 applies the translation and 0 leaves it out. The result is not divided by its w;
// callers that project do that themselves.
Vector Matrix::multiply44(const Vector& v) const
{
    const Matrix& a = *this;
    return Vector(a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
                  a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
                  a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
                  a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w);
}

// Treats v as a position whatever its w holds, and does not compute a projective w.
Vector Matrix::multiply3(const Vector& v) const
{
    const Matrix& a = *this;
    return Vector(a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3),
                  a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3),
                  a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3));
}

// Applies the axes without the translation, for directions and offsets.
Vector Matrix::multiply333(const Vector& v) const
{
    const Matrix& a = *this;
    return Vector(a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
                  a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z);
}

Matrix Matrix::transposed() const
{
    Matrix r(*this);
    r.transpose();
    return r;
}

void Matrix::transpose()
{
    // Visits only the elements below the diagonal, so each of the six pairs is swapped once; a
    // loop over the full matrix would swap them back.
    for (int row = 1; row < 4; ++row)
        for (int c = 0; c < row; ++c) {
            const float t = (*this)(row, c);
            (*this)(row, c) = (*this)(c, row);
            (*this)(c, row) = t;
        }
}

float Matrix::determinant() const
{
    const float* m = elements;
    // 2×2 minors of the lower two rows, reused by the four cofactors of row 0.
    const float s0 = m[2] * m[7] - m[3] * m[6];
    // s0 to s5 take the column pairs 01, 02, 03, 12, 13 and 23 in that order; the signs and
    // indices below depend on it.
    const float s1 = m[2] * m[11] - m[3] * m[10];
    const float s2 = m[2] * m[15] - m[3] * m[14];
    const float s3 = m[6] * m[11] - m[7] * m[10];
    const float s4 = m[6] * m[15] - m[7] * m[14];
    const float s5 = m[10] * m[15] - m[11] * m[14];
    return m[0] * (m[5] * s5 - m[9] * s4 + m[13] * s3) - m[4] * (m[1] * s5 - m[9] * s2 + m[13] * s1) +
           m[8] * (m[1] * s4 - m[5] * s2 + m[13] * s0) - m[12] * (m[1] * s3 - m[5] * s1 + m[9] * s0);
}

// A matrix whose computed determinant is exactly zero comes back unchanged and without any signal,
// so a caller that has to tell the cases apart must test for it. Nearly singular matrices are
// still inverted, with very large elements.
Matrix Matrix::inverse() const
{
    const float* m = elements;
    // Adjugate by cofactor expansion, using the 2×2 minors of rows 0-1 and rows 2-3.
    const float a0 = m[0] * m[5] - m[1] * m[4];
    const float a1 = m[0] * m[9] - m[1] * m[8];
    const float a2 = m[0] * m[13] - m[1] * m[12];
    const float a3 = m[4] * m[9] - m[5] * m[8];
    const float a4 = m[4] * m[13] - m[5] * m[12];
    const float a5 = m[8] * m[13] - m[9] * m[12];
    const float b0 = m[2] * m[7] - m[3] * m[6];
    const float b1 = m[2] * m[11] - m[3] * m[10];
    const float b2 = m[2] * m[15] - m[3] * m[14];
    const float b3 = m[6] * m[11] - m[7] * m[10];
    const float b4 = m[6] * m[15] - m[7] * m[14];
    const float b5 = m[10] * m[15] - m[11] * m[14];
    const float det = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
    if (det == 0.0f)
        return *this;
    const float inv = 1.0f / det;
    Matrix r;
    float* o = r.elements;
    // Each group of four writes one row of the result, since o[0], o[4], o[8] and o[12] are row 0.
    // The adjugate is the transposed cofactor matrix, so the first two columns use the b minors
    // and the last two the a minors.
    o[0] = (m[5] * b5 - m[9] * b4 + m[13] * b3) * inv;
    o[4] = (-m[4] * b5 + m[8] * b4 - m[12] * b3) * inv;
    o[8] = (m[7] * a5 - m[11] * a4 + m[15] * a3) * inv;
    o[12] = (-m[6] * a5 + m[10] * a4 - m[14] * a3) * inv;
    o[1] = (-m[1] * b5 + m[9] * b2 - m[13] * b1) * inv;
    o[5] = (m[0] * b5 - m[8] * b2 + m[12] * b1) * inv;
    o[9] = (-m[3] * a5 + m[11] * a2 - m[15] * a1) * inv;
    o[13] = (m[2] * a5 - m[10] * a2 + m[14] * a1) * inv;
    o[2] = (m[1] * b4 - m[5] * b2 + m[13] * b0) * inv;
    o[6] = (-m[0] * b4 + m[4] * b2 - m[12] * b0) * inv;
    o[10] = (m[3] * a4 - m[7] * a2 + m[15] * a0) * inv;
    o[14] = (-m[2] * a4 + m[6] * a2 - m[14] * a0) * inv;
    o[3] = (-m[1] * b3 + m[5] * b1 - m[9] * b0) * inv;
    o[7] = (m[0] * b3 - m[4] * b1 + m[8] * b0) * inv;
    o[11] = (-m[3] * a3 + m[7] * a1 - m[11] * a0) * inv;
    o[15] = (m[2] * a3 - m[6] * a1 + m[10] * a0) * inv;
    return r;
}

// inverse() builds its result in a separate matrix, so no element is overwritten while it is still
// needed.
void Matrix::invert() { *this = inverse(); }

// Discards the fourth row before inverting, so a projective part is lost, not inverted. If the
// rest is singular, the matrix keeps this reset row and is otherwise unchanged.
void Matrix::invert4x3()
{
    (*this)(3, 0) = 0.0f;
    (*this)(3, 1) = 0.0f;
    (*this)(3, 2) = 0.0f;
    (*this)(3, 3) = 1.0f;
    invert();
}

// Inverts the axes alone: the translation is cleared first and is zero in the result, then
// invert4x3 resets the fourth row.
void Matrix::invert3x3()
{
    (*this)(0, 3) = 0.0f;
    (*this)(1, 3) = 0.0f;
    (*this)(2, 3) = 0.0f;
    invert4x3();
}

void Matrix::makeIdentity() { *this = IDENTITY; }

Vector Matrix::rightVector() const { return column(*this, 0); }
Vector Matrix::upVector() const { return column(*this, 1); }
Vector Matrix::directionVector() const { return column(*this, 2); }
Vector Matrix::translationVector() const { return column(*this, 3); }

Matrix Matrix::translationMatrix(float x, float y, float z)
{
    Matrix r;
    r(0, 3) = x;
    r(1, 3) = y;
    r(2, 3) = z;
    return r;
}

Matrix Matrix::translationMatrix(const Vector& v) { return translationMatrix(v.x, v.y, v.z); }

Matrix Matrix::scaleMatrix(float x, float y, float z)
{
    Matrix r;
    r(0, 0) = x;
    r(1, 1) = y;
    r(2, 2) = z;
    return r;
}

Matrix Matrix::scaleMatrix(const Vector& v) { return scaleMatrix(v.x, v.y, v.z); }

// The rotation builders are the transposes of the textbook right-handed
// rotations: a positive angle turns clockwise seen from the axis tip, the
// same sense as Quaternion::matrix.
Matrix Matrix::rotationMatrixX(float angle)
{
    // The angle is in radians. A quarter turn takes (0, 1, 0) to (0, 0, -1).
    const float c = cosOf(angle);
    const float s = sinOf(angle);
    Matrix r;
    r(1, 1) = c;
    r(2, 1) = -s;
    r(1, 2) = s;
    r(2, 2) = c;
    return r;
}

Matrix Matrix::rotationMatrixY(float angle)
{
    // A quarter turn takes (1, 0, 0) to (0, 0, 1). The sine signs sit opposite to those in the X
    // and Z builders because the axes are cyclic.
    const float c = cosOf(angle);
    const float s = sinOf(angle);
    Matrix r;
    r(0, 0) = c;
    r(2, 0) = s;
    r(0, 2) = -s;
    r(2, 2) = c;
    return r;
}

Matrix Matrix::rotationMatrixZ(float angle)
{
    // A quarter turn takes (1, 0, 0) to (0, -1, 0).
    const float c = cosOf(angle);
    const float s = sinOf(angle);
    Matrix r;
    r(0, 0) = c;
    r(1, 0) = -s;
    r(0, 1) = s;
    r(1, 1) = c;
    return r;
}

// The product is Z × Y × X, so a vector is turned about X first, then Y, then Z. Swapping the
// factors gives a different rotation.
Matrix Matrix::rotationMatrixXYZ(const Vector& angles)
{
    return product3x3(product3x3(rotationMatrixZ(angles.z), rotationMatrixY(angles.y)),
                      rotationMatrixX(angles.x));
}

// Note the argument order: left, top, right, bottom. The view looks down -z, so with near 1 and
// far 101, z = -1 maps to -1 and z = -101 to 1. Each opposing pair must differ, as their
// differences are divisors.
Matrix Matrix::orthogonalMatrix(float left, float top, float right, float bottom, float near, float far)
{
    // Starting from ZERO and not the identity means that the corner element has to be set
    // explicitly below.
    Matrix r = ZERO;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (far - near);
    r(0, 3) = -(left + right) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(near + far) / (far - near);
    r(3, 3) = 1.0f;
    return r;
}

// up need not be perpendicular to the view direction, because u is rebuilt from s and f. It must
// not be parallel to it, and eye must differ from target, or the cross product or f has no
// direction to normalise.
Matrix Matrix::lookAtMatrix(const Vector& eye, const Vector& target, const Vector& up)
{
    const Vector f = (target - eye).normalized();
    const Vector u0 = up.normalized();
    const Vector s = f.cross(u0).normalized();
    const Vector u = s.cross(f).normalized();
    // The rows are the camera axes, and the last column moves eye to the origin. With eye (0, 0,
    // 5), target at the origin and up (0, 1, 0), the target lands at (0, 0, -5), in front of a
    // camera looking down -z.
    return Matrix(s.x, s.y, s.z, -s.dot(eye), u.x, u.y, u.z, -u.dot(eye), -f.x, -f.y, -f.z, f.dot(eye));
}

// Transposes the axes and rotates the negated translation, which is the inverse only when the axes
// are perpendicular and of unit length. Scale is dropped, not inverted: an axis of length 2 gives
// a row of length 1.
Matrix Matrix::orthonormalInverse(const Matrix& a)
{
    const Vector a0 = a.rightVector().normalized();
    const Vector a1 = a.upVector().normalized();
    const Vector a2 = a.directionVector().normalized();
    const Vector t = a.translationVector();
    return Matrix(a0.x, a0.y, a0.z, -a0.dot(t), a1.x, a1.y, a1.z, -a1.dot(t), a2.x, a2.y, a2.z, -a2.dot(t));
}

Matrix Matrix::operator*(const Matrix& b) const
{
    Matrix r = product3x3(*this, b);
    // Carries b's translation through this matrix's axes, then adds its own translation.
    for (int row = 0; row < 3; ++row)
        r(row, 3) = (*this)(row, 0) * b(0, 3) + (*this)(row, 1) * b(1, 3) + (*this)(row, 2) * b(2, 3) +
                    (*this)(row, 3);
    return r;
}

// The right operand is the one applied first to a vector, so m *= b puts b before the existing
// transform.
Matrix& Matrix::operator*=(const Matrix& b) { return *this = *this * b; }

Matrix Matrix::operator+(const Matrix& b) const
{
    Matrix r(*this);
    return r += b;
}

// Adds the fourth row too, so the sum of two affine matrices has 2 in its corner; dividing by 2 to
// average them brings back 1.
Matrix& Matrix::operator+=(const Matrix& b)
{
    for (int i = 0; i < 16; ++i)
        elements[i] += b.elements[i];
    return *this;
}

Matrix Matrix::operator-(const Matrix& b) const
{
    Matrix r(*this);
    for (int i = 0; i < 16; ++i)
        r.elements[i] -= b.elements[i];
    return r;
}

Matrix Matrix::operator/(float s) const
{
    Matrix r(*this);
    return r /= s;
}

// Scales all sixteen elements, including the corner. s must not be zero.
Matrix& Matrix::operator/=(float s)
{
    const float inv = 1.0f / s;
    for (float& e : elements)
        e *= inv;
    return *this;
}

std::ostream& operator<<(std::ostream& os, const Matrix& m)
{
    // Even the largest float needs fewer than 50 characters in this format, so no field is cut
    // short.
    char field[64];
    for (int row = 0; row < 4; ++row) {
        os << "[ ";
        for (int c = 0; c < 4; ++c) {
            std::snprintf(field, sizeof field, "%10.4f ", static_cast<double>(m(row, c)));
            os << field;
        }
        os << "]\n";
    }
    return os;
}

// Reads the layout of operator<< by counting characters: one for the opening bracket, then three
// for the space, closing bracket and newline. Other spacing or line endings shift the count.
// Values go straight into m, so a failed read can leave it partly replaced.
std::istream& operator>>(std::istream& is, Matrix& m)
{
    for (int row = 0; row < 4; ++row) {
        is.ignore(1);
        for (int c = 0; c < 4; ++c)
            is >> m(row, c);
        is.ignore(3);
    }
    return is;
}

} // namespace quarn::math
