#pragma once

#include "quarn/graphics/color.h"
#include "quarn/graphics/uniform.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"

// The value classes of uniforms.
namespace quarn::graphics::uniforms {

static_assert(sizeof(quarn::math::Vector) == 4 * sizeof(float), "vectors upload as four floats");
static_assert(sizeof(Color) == 4 * sizeof(float), "colours upload as four floats");
static_assert(sizeof(quarn::math::Matrix) == 16 * sizeof(float), "matrices upload as sixteen floats");

using IntUniform = ScalarUniform<std::int32_t, Uniform::TYPE_INT>;
using FloatUniform = ScalarUniform<float, Uniform::TYPE_FLOAT>;
using FloatArrayUniform = GenericArrayUniform<float, Uniform::TYPE_FLOAT_ARRAY, 1>;

// Two to four floats; (0, 0, 0, 1) with four components by default.
class VectorUniform
    : public AtomicUniform<quarn::math::Vector, const quarn::math::Vector&, Uniform::TYPE_VECTOR, true>
{
public:
    VectorUniform();
    VectorUniform(const VectorUniform& other) = default;
    VectorUniform(const quarn::math::Vector& value, const std::string& name);
    // (x, y, 0, 1) with two components.
    VectorUniform(float x, float y, const std::string& name);
    // (x, y, z, 1) with three components.
    VectorUniform(float x, float y, float z, const std::string& name, bool fixed);
};

// A colour; (0, 0, 0, 1) with four components by default.
class ColorUniform : public AtomicUniform<Color, const Color&, Uniform::TYPE_VECTOR, true>
{
public:
    ColorUniform();
    ColorUniform(const ColorUniform& other) = default;
    ColorUniform(const Color& value, const std::string& name);
    // (r, g, b, 1) with three components.
    ColorUniform(float r, float g, float b, const std::string& name);
};

// Sixteen floats, column by column; the identity by default. Whoever
// replaces the matrix from outside the drawing marks it changed, so that the
// back end knows to upload it again.
class MatrixUniform
    : public AtomicUniform<quarn::math::Matrix, const quarn::math::Matrix&, Uniform::TYPE_MATRIX, false>
{
public:
    MatrixUniform();
    MatrixUniform(const MatrixUniform& other) = default;
    MatrixUniform(const quarn::math::Matrix& value, const std::string& name);

    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

private:
    bool m_changed = false;
};

// Vectors of four floats each.
class VectorArrayUniform : public GenericArrayUniform<quarn::math::Vector, Uniform::TYPE_VECTOR_ARRAY, 4>
{
public:
    using GenericArrayUniform::GenericArrayUniform;
    VectorArrayUniform(const VectorArrayUniform& other) = default;
};

} // namespace quarn::graphics::uniforms
