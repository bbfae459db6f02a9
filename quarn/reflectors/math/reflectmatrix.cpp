/*
 * Describes Matrix to the reflection system: constructors, methods, operators and two constants,
 * each method and property under a string name. One Reflector is built for the type and most calls
 * chain on it, while the comparator and the constructor comments are set on the Type it hands out.
 * Equality runs through equalMatrices, wrapped in an EqualityComparator, so asking for an order
 * throws. The names are plain strings, so renaming a C++ member does not rename what was
 * registered.
 */
#include "quarn/math/matrix.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/math/equalitycomparator.h"
#include "quarn/reflectors/math/mathreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::mathreflectors {

using quarn::math::Matrix;
using quarn::math::Vector;

namespace {

// Compares the sixteen stored floats one by one and stops at the first difference. Zero equals
// negative zero, but a matrix that holds a NaN is unequal even to itself.
bool equalMatrices(const Matrix& a, const Matrix& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.elements[i] != b.elements[i])
            return false;
    return true;
}

// Shared by the twelve- and sixteen-float constructors, whose arguments arrive as m00, m10, m20,
// m30, then m01, m11 and so on.
const char* const ROW_MAJOR =
    "Matrix components are passed in row-major order, which is easier to visualize in "
    "code. This does not comply to the order in which the Matrix class stores the "
    "components!";

} // namespace

// An alias gives the exact signature that a cast selects, which the compiler needs wherever a name
// is overloaded. ThreeFloats is a plain function pointer, so it fits static functions and not
// members called on an object.
quarn::reflect::Type* reflectMatrix()
{
    using Binary = Matrix (Matrix::*)(const Matrix&) const;
    using ThreeFloats = Matrix (*)(float, float, float);
    using F = float;
    quarn::reflect::Reflector<Matrix> reflector("quarn::math::Matrix");
    // Stored whole, through its reader and writer, not property by property.
    reflector.annotate(new quarn::serialize::SerializationAnnotation(false, true));
    quarn::reflect::Type* type = reflector.type();
    type->setComparator(new EqualityComparator<Matrix, &equalMatrices>);
    reflector.constructor<>().constructor<const Matrix&>({"other"}).constructor<const float*>();
    reflector.constructor<F, F, F, F, F, F, F, F, F, F, F, F>(
        {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31", "m02", "m12", "m22", "m32"});
    // The comment goes to the constructor registered just above, as back() is the last in the
    // list; one registered in between would get this text instead.
    type->constructors().back()->setComment(ROW_MAJOR);
    reflector.constructor<F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F>(
        {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31", "m02", "m12", "m22", "m32", "m03", "m13",
         "m23", "m33"});
    type->constructors().back()->setComment(ROW_MAJOR);
    reflector
        .constructor<const Vector&, const Vector&, const Vector&, const Vector&>(
            {"right", "up", "direction", "translation"})
        .method("transposed", &Matrix::transposed)
        .method("transpose", &Matrix::transpose)
        .method("determinant", &Matrix::determinant)
        .method("inverse", &Matrix::inverse)
        .method("invert", &Matrix::invert)
        .method("invert4x3", &Matrix::invert4x3)
        .method("invert3x3", &Matrix::invert3x3)
        .method("makeIdentity", &Matrix::makeIdentity)
        .method("right", &Matrix::right)
        .method("rightVector", &Matrix::rightVector)
        .method("up", &Matrix::up)
        .method("upVector", &Matrix::upVector)
        .method("direction", &Matrix::direction)
        .method("directionVector", &Matrix::directionVector)
        .method("translation", &Matrix::translation)
        .method("translationVector", &Matrix::translationVector)
        .method("multiply", &Matrix::multiply)
        .method("multiply3", &Matrix::multiply3)
        .method("multiply44", &Matrix::multiply44)
        .method("multiply333", &Matrix::multiply333)
        .method("translationMatrix", static_cast<ThreeFloats>(&Matrix::translationMatrix))
        .method("scaleMatrix", static_cast<ThreeFloats>(&Matrix::scaleMatrix))
        .method("orthogonalMatrix", &Matrix::orthogonalMatrix)
        .method("rotationMatrixX", &Matrix::rotationMatrixX)
        .method("rotationMatrixY", &Matrix::rotationMatrixY)
        .method("rotationMatrixZ", &Matrix::rotationMatrixZ)
        .method("operator*", static_cast<Binary>(&Matrix::operator*))
        .method("operator*=", &Matrix::operator*=)
        .method("operator/", &Matrix::operator/)
        .method("operator/=", &Matrix::operator/=)
        .method("operator+", &Matrix::operator+)
        .method("operator+=", &Matrix::operator+=)
        .method("operator-", &Matrix::operator-)
        .method("operator=", static_cast<Matrix& (Matrix::*)(const Matrix&)>(&Matrix::operator=))
        .property("ZERO", &Matrix::ZERO)
        .property("IDENTITY", &Matrix::IDENTITY);
    return type;
}

} // namespace quarn::mathreflectors
