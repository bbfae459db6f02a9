/*
 * Registers Vector with its constructors, arithmetic, components and constants, so that they can
 * be found by name. The comparator set on the type looks at three components, although w is
 * registered as a property like the other three. One chain on a single Reflector does most of the
 * work.
 */
#include "quarn/math/vector.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/math/equalitycomparator.h"
#include "quarn/reflectors/math/mathreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::mathreflectors {

using quarn::math::Vector;

namespace {

// The fourth component takes no part in comparisons.
bool equalVectors(const Vector& a, const Vector& b)
{
    // For example, (1, 2, 3, 0) equals (1, 2, 3, 1), so a change to w alone goes unnoticed by this
    // test. A NaN in x, y or z makes a vector unequal to itself.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

// The names ending in u are the unary operators. Unary plus returns a const reference where unary
// minus returns a new Vector, so it needs a cast of its own and cannot use the Unary alias.
quarn::reflect::Type* reflectVector()
{
    using Binary = Vector (Vector::*)(const Vector&) const;
    using Unary = Vector (Vector::*)() const;
    quarn::reflect::Reflector<Vector> reflector("quarn::math::Vector");
    // Stored whole, through its reader and writer, not property by property.
    reflector.annotate(new quarn::serialize::SerializationAnnotation(false, true));
    reflector.type()->setComparator(new EqualityComparator<Vector, &equalVectors>);
    // Each constructor is picked by its template arguments, so every signature is listed
    // separately, and the braces name its parameters in the same order.
    reflector.constructor<>()
        .constructor<const Vector&>({"other"})
        .constructor<const float*>({"f"})
        .constructor<float, float, float>({"x", "y", "z"})
        .constructor<float, float, float, float>({"x", "y", "z", "w"})
        .method("makeZero", &Vector::makeZero)
        .method("isZero", &Vector::isZero)
        .method("length", &Vector::length)
        .method("lengthsq", &Vector::lengthsq)
        .method("normalize", &Vector::normalize)
        .method("normalized", &Vector::normalized)
        .method("dot", &Vector::dot)
        .method("cross", &Vector::cross)
        .method("angle", &Vector::angle)
        .method("interpolate", &Vector::interpolate)
        .method("spat", &Vector::spat)
        .method("operator+", static_cast<Binary>(&Vector::operator+))
        .method("operator+=", &Vector::operator+=)
        .method("operator-", static_cast<Binary>(&Vector::operator-))
        .method("operator-=", &Vector::operator-=)
        .method("operator*", &Vector::operator*)
        .method("operator*=", &Vector::operator*=)
        .method("operator-u", static_cast<Unary>(&Vector::operator-))
        .method("operator+u", static_cast<const Vector& (Vector::*)() const>(&Vector::operator+))
        .property("x", &Vector::x)
        .property("y", &Vector::y)
        .property("z", &Vector::z)
        .property("w", &Vector::w)
        .property("ZERO", &Vector::ZERO)
        .property("EPSILON", &Vector::EPSILON)
        .property("AXIS_X", &Vector::AXIS_X)
        .property("AXIS_Y", &Vector::AXIS_Y)
        .property("AXIS_Z", &Vector::AXIS_Z)
        .property("AXIS_XYZ", &Vector::AXIS_XYZ);
    return reflector.type();
}

} // namespace quarn::mathreflectors
