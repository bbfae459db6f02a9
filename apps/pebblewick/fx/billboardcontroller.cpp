#include "apps/pebblewick/fx/billboardcontroller.h"

#include <algorithm>
#include <cmath>

#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

// Below this length the view has no direction left about the axis.
constexpr float MIN_PROJECTED_LENGTH = 1e-6f;
constexpr float HALF_SQRT2 = 0.70710678f;

// The rotation whose local y axis is the world axis of the mode and whose
// local z axis is the view direction with its part along that axis removed
// (local x their cross product); false when nothing is left of the view
// direction. Built as a fixed turn that lays local y onto the axis, then a
// turn about the axis by the angle whose sine and cosine the projected view
// gives, so no matrix has to be converted.
bool axisRotation(int mode, const Vector& view, Quaternion& rotation)
{
    float sine = 0.0f;
    float cosine = 0.0f;
    Vector axis(0.0f, 0.0f, 0.0f, 0.0f);
    Quaternion toAxis;
    float length = 0.0f;
    switch (mode) {
    case BillboardController::MODE_AXIS_X:
        // y onto x: a quarter turn about -z; z stays.
        length = std::sqrt(view.y * view.y + view.z * view.z);
        sine = -view.y;
        cosine = view.z;
        axis.x = 1.0f;
        toAxis = Quaternion(0.0f, 0.0f, -HALF_SQRT2, HALF_SQRT2);
        break;
    case BillboardController::MODE_AXIS_Y:
        length = std::sqrt(view.x * view.x + view.z * view.z);
        sine = view.x;
        cosine = view.z;
        axis.y = 1.0f;
        break;
    case BillboardController::MODE_AXIS_Z:
        // y onto z: a quarter turn about x; z goes to -y.
        length = std::sqrt(view.x * view.x + view.y * view.y);
        sine = view.x;
        cosine = -view.y;
        axis.z = 1.0f;
        toAxis = Quaternion(HALF_SQRT2, 0.0f, 0.0f, HALF_SQRT2);
        break;
    default: return false;
    }
    if (!(length > MIN_PROJECTED_LENGTH))
        return false;
    sine /= length;
    cosine /= length;
    // Half the angle: h = 2 cos(angle / 2); a half turn when h vanishes.
    const float h = std::sqrt(std::max(0.0f, 2.0f * (1.0f + cosine)));
    const float halfSine = h > MIN_PROJECTED_LENGTH ? sine / h : 1.0f;
    const float halfCosine = h * 0.5f;
    // The engine turns a vector by q as q* v q, the conjugate of the
    // textbook form: each turn goes in conjugated, the first one first.
    const Quaternion aboutAxis(-axis.x * halfSine, -axis.y * halfSine, -axis.z * halfSine, halfCosine);
    rotation = mode == BillboardController::MODE_AXIS_Y ? aboutAxis : toAxis.conjugate() * aboutAxis;
    return true;
}

} // namespace

BillboardController::BillboardController(quarn::objects::Camera* camera, int mode) : m_camera(camera), m_mode(mode) {}

void BillboardController::evaluate(double, double)
{
    quarn::objects::Node* node = getNode();
    if (!node || !m_camera)
        return;
    Quaternion wanted;
    if (m_mode == MODE_SCREEN)
        wanted = m_camera->rotationAbsolute();
    else if (!axisRotation(m_mode, m_camera->direction(), wanted))
        return;
    // The parent's world rotation is divided out, so the node's own world
    // rotation is the wanted one (a child's world rotation is its own
    // times its parent's).
    quarn::objects::Node* parent = node->getParent();
    const Quaternion local = parent ? wanted * parent->rotationAbsolute().inverse() : wanted;
    node->setRotationXYZW(local.x, local.y, local.z, local.w);
}

} // namespace quarn::pebblewick
