/*
 * Runs the math registrations in a fixed order, in which Spline precedes the loop enumeration that
 * looks its type up.
 */
#include "quarn/reflectors/math/mathreflectors.h"

namespace quarn::mathreflectors {

void reflectMath()
{
    reflectOrientedBox();
    reflectAxisAlignedBox();
    reflectControlPoint();
    reflectFrustum();
    reflectMatrix();
    reflectPlane();
    reflectQuaternion();
    reflectRay();
    reflectSpline();
    reflectSplineLoop();
    reflectVector();
}

} // namespace quarn::mathreflectors
