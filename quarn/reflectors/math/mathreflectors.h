#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of the math value types, in the order the start-up list
// runs them. Scripts, files and the property panel use these names.
namespace quarn::mathreflectors {

quarn::reflect::Type* reflectOrientedBox();
quarn::reflect::Type* reflectAxisAlignedBox();
quarn::reflect::Type* reflectControlPoint();
quarn::reflect::Type* reflectFrustum();
quarn::reflect::Type* reflectMatrix();
quarn::reflect::Type* reflectPlane();
quarn::reflect::Type* reflectQuaternion();
quarn::reflect::Type* reflectRay();
quarn::reflect::Type* reflectSpline();
quarn::reflect::Type* reflectSplineLoop();
quarn::reflect::Type* reflectVector();

// All of the above, in order.
void reflectMath();

} // namespace quarn::mathreflectors
