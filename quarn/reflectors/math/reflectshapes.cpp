/*
 * Registers six geometric types, from boxes to rays, each in a function of its own that returns
 * the resulting Type. The two box types are annotated for storage and get comparators built from
 * the equality functions defined first; control point, frustum, plane and ray get neither here.
 * Constructors and properties use Vector and Matrix, and reflectMath registers Vector after all of
 * these types.
 */
#include "quarn/math/axisalignedbox.h"
#include "quarn/math/controlpoint.h"
#include "quarn/math/frustum.h"
#include "quarn/math/orientedbox.h"
#include "quarn/math/plane.h"
#include "quarn/math/ray.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/math/equalitycomparator.h"
#include "quarn/reflectors/math/mathreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::mathreflectors {

using namespace quarn::math;
using quarn::reflect::Reflector;

namespace {

// Leaves w out, so (1, 2, 3, 0) equals (1, 2, 3, 1). The half lengths of oriented boxes go through
// it as well as the corners of axis-aligned ones.
bool equalCorners(const Vector& a, const Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Takes the corners as they are stored and does not sort them, so a box whose minimum and maximum
// are exchanged differs from the original unless both corners are the same.
bool equalAxisAlignedBoxes(const AxisAlignedBox& a, const AxisAlignedBox& b)
{
    return equalCorners(a.minimum, b.minimum) && equalCorners(a.maximum, b.maximum);
}

// The transform and the half lengths must both match number for number. A box given half a turn
// about one of its own axes fills the same space but has other matrix elements, so it counts as
// different.
bool equalOrientedBoxes(const OrientedBox& a, const OrientedBox& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.transform.elements[i] != b.transform.elements[i])
            return false;
    return equalCorners(a.halfLengths, b.halfLengths);
}

} // namespace

quarn::reflect::Type* reflectOrientedBox()
{
    Reflector<OrientedBox> reflector("quarn::math::OrientedBox");
    // Stored whole, through its reader and writer, not property by property.
    reflector.annotate(new quarn::serialize::SerializationAnnotation(false, true));
    reflector.type()->setComparator(new EqualityComparator<OrientedBox, &equalOrientedBoxes>);
    reflector.constructor<>()
        .constructor<const OrientedBox&>({"other"})
        .property("transform", &OrientedBox::transform)
        .property("halfLengths", &OrientedBox::halfLengths);
    return reflector.type();
}

quarn::reflect::Type* reflectAxisAlignedBox()
{
    Reflector<AxisAlignedBox> reflector("quarn::math::AxisAlignedBox");
    // Stored whole, through its reader and writer, not property by property.
    reflector.annotate(new quarn::serialize::SerializationAnnotation(false, true));
    reflector.type()->setComparator(new EqualityComparator<AxisAlignedBox, &equalAxisAlignedBoxes>);
    // The six floats form a whole minimum corner followed by a whole maximum corner; they are not
    // paired up axis by axis.
    reflector.constructor<>()
        .constructor<const AxisAlignedBox&>({"other"})
        .constructor<float, float, float, float, float, float>(
            {"minimumX", "minimumY", "minimumZ", "maximumX", "maximumY", "maximumZ"})
        .constructor<const Vector&, const Vector&>({"minimum", "maximum"})
        .method("size", &AxisAlignedBox::size)
        .method("width", &AxisAlignedBox::width)
        .method("height", &AxisAlignedBox::height)
        .method("depth", &AxisAlignedBox::depth)
        .method("center", &AxisAlignedBox::center)
        .method("contains", &AxisAlignedBox::contains)
        .method("intersects", &AxisAlignedBox::intersects)
        .method("intersectsAt", &AxisAlignedBox::intersectsAt)
        .method("merge", &AxisAlignedBox::merge)
        .property("minimum", &AxisAlignedBox::minimum)
        .property("maximum", &AxisAlignedBox::maximum);
    return reflector.type();
}

// With a default constructor and no properties or methods, a control point can be created through
// reflection, but this registration gives no access to what it holds.
quarn::reflect::Type* reflectControlPoint()
{
    return Reflector<ControlPoint>("quarn::math::ControlPoint").constructor<>().type();
}

quarn::reflect::Type* reflectFrustum()
{
    // Kept in a variable instead of one chain, since the comment below has to be set on the Type
    // after the last constructor and before the methods are added.
    Reflector<Frustum> reflector("quarn::math::Frustum");
    reflector.constructor<>()
        .constructor<const Frustum&>({"other"})
        .constructor<const Matrix&, const Matrix&>({"viewMatrix", "projectionMatrix"});
    reflector.type()->constructors().back()->setComment("Constructor taking a view- and projection-matrix");
    reflector.method("constructPickingRay", &Frustum::constructPickingRay)
        .method("screenProjection", &Frustum::screenProjection)
        .method("viewportProjection", &Frustum::viewportProjection);
    return reflector.type();
}

quarn::reflect::Type* reflectPlane()
{
    // Going by the registered parameter names, the three-vector constructor takes one point and
    // two directions, not three points.
    return Reflector<Plane>("quarn::math::Plane")
        .constructor<>()
        .constructor<const Plane&>({"other"})
        .constructor<const Vector&, float>({"normal", "distance"})
        .constructor<const Vector&, const Vector&, const Vector&>({"point", "directionA", "directionB"})
        .method("intersection", &Plane::intersection)
        .method("calcIntersection", &Plane::calcIntersection)
        .method("intersected", &Plane::intersected)
        .method("intersectPlane", &Plane::intersectPlane)
        .method("normalize", &Plane::normalize)
        .method("reflect", &Plane::reflect)
        .method("distanceTo", &Plane::distanceTo)
        .property("normal", &Plane::normal)
        .property("distance", &Plane::distance)
        .type();
}

quarn::reflect::Type* reflectRay()
{
    // No comparator or storage annotation is set for rays; origin and direction are reflected as
    // two separate properties.
    return Reflector<Ray>("quarn::math::Ray")
        .constructor<>()
        .constructor<const Ray&>({"other"})
        .constructor<const Vector&, const Vector&>({"origin", "direction"})
        .method("transformToLocal", &Ray::transformToLocal)
        .property("origin", &Ray::origin)
        .property("direction", &Ray::direction)
        .type();
}

} // namespace quarn::mathreflectors
