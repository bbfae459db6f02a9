/*
 * Registers Quaternion with its constructors, arithmetic, conversions and components for access by
 * name. The type first gets a comparator that checks component by component, then its
 * constructors, then methods and properties in one long chain. Plus and minus exist in a unary and
 * a binary form, and a cast on the member pointer picks the one meant.
 */
#include "quarn/math/matrix.h"
#include "quarn/math/quaternion.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/math/equalitycomparator.h"
#include "quarn/reflectors/math/mathreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::mathreflectors {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

// Compares components, not rotations: (0, 0, 0, 1) and (0, 0, 0, -1) stand for the same rotation,
// yet they are unequal here because w differs.
bool equalQuaternions(const Quaternion& a, const Quaternion& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

// C++ uses the one name operator- for both negation and subtraction, so the unary forms are
// registered with a u at the end to keep the two apart by name.
quarn::reflect::Type* reflectQuaternion()
{
    using Binary = Quaternion (Quaternion::*)(const Quaternion&) const;
    using Unary = Quaternion (Quaternion::*)() const;
    quarn::reflect::Reflector<Quaternion> reflector("quarn::math::Quaternion");
    // Stored whole, through its reader and writer, not property by property.
    reflector.annotate(new quarn::serialize::SerializationAnnotation(false, true));
    reflector.type()->setComparator(new EqualityComparator<Quaternion, &equalQuaternions>);
    reflector.constructor<>().constructor<const Quaternion&>({"other"}).constructor<const Vector&, float>(
        {"axis", "angle"});
    // Has to run before the four-float constructor is registered, because back() would then return
    // that one and the text would describe the wrong constructor.
    reflector.type()->constructors().back()->setComment("Angle-axis constructor");
    reflector.constructor<float, float, float, float>({"x", "y", "z", "w"})
        .method("makeIdentity", &Quaternion::makeIdentity)
        .method("angle", &Quaternion::angle)
        .method("axis", &Quaternion::axis)
        .method("conjugate", &Quaternion::conjugate)
        .method("inverse", &Quaternion::inverse)
        .method("norm", &Quaternion::norm)
        .method("normalize", &Quaternion::normalize)
        .method("dot", &Quaternion::dot)
        .method("dotUnit", &Quaternion::dotUnit)
        .method("exponent", &Quaternion::exponent)
        .method("slerp", &Quaternion::slerp)
        .method("rotate", &Quaternion::rotate)
        .method("matrix", &Quaternion::matrix)
        .method("quaternionFromRotationMatrix", &Quaternion::quaternionFromRotationMatrix)
        .method("quaternionFromVectors", &Quaternion::quaternionFromVectors)
        .method("lookAtQuaternion", &Quaternion::lookAtQuaternion)
        .method("operator+", static_cast<Binary>(&Quaternion::operator+))
        .method("operator+=", &Quaternion::operator+=)
        .method("operator-", static_cast<Binary>(&Quaternion::operator-))
        .method("operator-=", &Quaternion::operator-=)
        .method("operator*", &Quaternion::operator*)
        .method("operator*=", &Quaternion::operator*=)
        .method("operator-u", static_cast<Unary>(&Quaternion::operator-))
        .method("operator+u", static_cast<const Quaternion& (Quaternion::*)() const>(&Quaternion::operator+))
        .property("x", &Quaternion::x)
        .property("y", &Quaternion::y)
        .property("z", &Quaternion::z)
        .property("w", &Quaternion::w)
        .property("IDENTITY", &Quaternion::IDENTITY)
        .property("EPSILON", &Quaternion::EPSILON);
    return reflector.type();
}

} // namespace quarn::mathreflectors
