/*
 * Builds the vector, colour and matrix uniforms with their default values and component counts.
 * The count given to the base may be smaller than the storage: the two- and three-component
 * constructors still fill four floats, and the count says how many are meant.
 */
#include "quarn/graphics/uniforms.h"

namespace quarn::graphics::uniforms {

using quarn::math::Matrix;
using quarn::math::Vector;

VectorUniform::VectorUniform() : VectorUniform(Vector(), std::string()) {}

VectorUniform::VectorUniform(const Vector& value, const std::string& name) : AtomicUniform(name, value, 4) {}

VectorUniform::VectorUniform(float x, float y, const std::string& name) : AtomicUniform(name, Vector(x, y, 0.0f), 2)
{
}

VectorUniform::VectorUniform(float x, float y, float z, const std::string& name, bool fixed)
    : AtomicUniform(name, Vector(x, y, z), 3)
{
    // Set in the body, after the base constructor has put its default of true there.
    m_fixed = fixed;
}

ColorUniform::ColorUniform() : ColorUniform(Color(0.0f, 0.0f, 0.0f, 1.0f), std::string()) {}

ColorUniform::ColorUniform(const Color& value, const std::string& name) : AtomicUniform(name, value, 4) {}

ColorUniform::ColorUniform(float r, float g, float b, const std::string& name)
    : AtomicUniform(name, Color(r, g, b, 1.0f), 3)
{
}

MatrixUniform::MatrixUniform() : MatrixUniform(Matrix(), std::string()) {}

MatrixUniform::MatrixUniform(const Matrix& value, const std::string& name) : AtomicUniform(name, value, 16) {}

} // namespace quarn::graphics::uniforms
