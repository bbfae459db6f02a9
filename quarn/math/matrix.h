#pragma once

#include <iosfwd>

#include "quarn/math/vector.h"

namespace quarn::math {

// 4×4 transform stored column by column: element (row r, column c) is at
// index r + 4c. Vectors are columns, so M × N applies N first. Columns 0 to 3
// are the right, up, direction and translation axes.
struct Matrix
{
    float elements[16];

    Matrix()
        : elements{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}
    {
    }
    Matrix(const Matrix& other) = default;
    // Sixteen floats in storage (column) order.
    explicit Matrix(const float* values)
    {
        for (int i = 0; i < 16; ++i)
            elements[i] = values[i];
    }
    // The element lists are rows in reading order; mCR is column C, row R.
    Matrix(float m00, float m10, float m20, float m30, float m01, float m11, float m21, float m31,
           float m02, float m12, float m22, float m32);
    Matrix(float m00, float m10, float m20, float m30, float m01, float m11, float m21, float m31,
           float m02, float m12, float m22, float m32, float m03, float m13, float m23, float m33);
    Matrix(const Vector& right, const Vector& up, const Vector& direction, const Vector& translation);
    Matrix& operator=(const Matrix& other) = default;

    static const Matrix IDENTITY;
    static const Matrix ZERO;

    float& operator()(int row, int column) { return elements[row + 4 * column]; }
    float operator()(int row, int column) const { return elements[row + 4 * column]; }

    Matrix multiply(const Matrix& b) const;
    Vector multiply44(const Vector& v) const;
    Vector multiply3(const Vector& v) const;
    Vector multiply333(const Vector& v) const;

    Matrix transposed() const;
    void transpose();
    float determinant() const;
    Matrix inverse() const;
    void invert();
    void invert4x3();
    void invert3x3();
    void makeIdentity();

    const float* right() const { return elements; }
    const float* up() const { return elements + 4; }
    const float* direction() const { return elements + 8; }
    const float* translation() const { return elements + 12; }
    Vector rightVector() const;
    Vector upVector() const;
    Vector directionVector() const;
    Vector translationVector() const;

    static Matrix translationMatrix(float x, float y, float z);
    static Matrix translationMatrix(const Vector& v);
    static Matrix scaleMatrix(float x, float y, float z);
    static Matrix scaleMatrix(const Vector& v);
    static Matrix rotationMatrixX(float angle);
    static Matrix rotationMatrixY(float angle);
    static Matrix rotationMatrixZ(float angle);
    static Matrix rotationMatrixXYZ(const Vector& angles);
    static Matrix orthogonalMatrix(float left, float top, float right, float bottom, float near, float far);
    static Matrix lookAtMatrix(const Vector& eye, const Vector& target, const Vector& up);
    static Matrix orthonormalInverse(const Matrix& a);

    // Affine product: the fourth rows are not read and the result's is (0, 0, 0, 1).
    Matrix operator*(const Matrix& b) const;
    Matrix& operator*=(const Matrix& b);
    Matrix operator+(const Matrix& b) const;
    Matrix& operator+=(const Matrix& b);
    Matrix operator-(const Matrix& b) const;
    Matrix operator/(float s) const;
    Matrix& operator/=(float s);
};

// Four lines "[ " + four "%10.4f " fields + "]\n", row 0 first.
std::ostream& operator<<(std::ostream& os, const Matrix& m);
std::istream& operator>>(std::istream& is, Matrix& m);

} // namespace quarn::math
