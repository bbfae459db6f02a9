#include "apps/pebblewick/fx/billboardcontroller.h"

#include <cmath>

#include "quarn/math/matrix.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

// Below this length the view has no direction left about the axis.
constexpr float MIN_PROJECTED_LENGTH = 1e-6f;

// The rotation whose y axis is the world axis and whose z axis is the view
// direction with its part along the axis removed; false when nothing is
// left of the view direction.
bool axisRotation(int mode, const Vector& view, Quaternion& rotation)
{
    Vector axis(0.0f, 0.0f, 0.0f, 0.0f);
    Vector projected = view;
    switch (mode) {
    case BillboardController::MODE_AXIS_X: axis.x = 1.0f; projected.x = 0.0f; break;
    case BillboardController::MODE_AXIS_Y: axis.y = 1.0f; projected.y = 0.0f; break;
    case BillboardController::MODE_AXIS_Z: axis.z = 1.0f; projected.z = 0.0f; break;
    default: return false;
    }
    const float length = std::sqrt(projected.x * projected.x + projected.y * projected.y + projected.z * projected.z);
    if (!(length > MIN_PROJECTED_LENGTH))
        return false;
    const Vector n(projected.x / length, projected.y / length, projected.z / length, 0.0f);
    const Vector c(axis.y * n.z - axis.z * n.y, axis.z * n.x - axis.x * n.z, axis.x * n.y - axis.y * n.x, 0.0f);
    // The images of the local x, y and z axes: c, a and n. Written as the
    // rows c, a, n of the matrix's storage, they are its columns.
    quarn::math::Matrix matrix;
    const Vector images[3] = {c, axis, n};
    for (int column = 0; column < 3; ++column) {
        matrix(0, column) = images[column].x;
        matrix(1, column) = images[column].y;
        matrix(2, column) = images[column].z;
    }
    rotation = Quaternion::quaternionFromRotationMatrix(matrix);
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
