/*
 * Supplies the camera, input and animation behaviour of the aiming state, as three strategies
 * around one AimState. Look and movement input both end in updateLine, which turns the player and
 * writes the two ends of the cut line into the state. The camera reads the aimed point from the
 * state and takes its boom from the walking camera, while the animation poses the upper body from
 * the line's end. Tool presses and releases are handed on to the state, which decides about the
 * cut.
 */
#include "apps/pebblewick/pellix/aimstrategies.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/aimstate.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/lookcamerastrategy.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "quarn/math/frustum.h"
#include "quarn/math/ray.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick::pellix::aimstate {

using quarn::math::Vector;

namespace {

constexpr float EPSILON = 0.00001f;

Vector linePoint(Vector v)
{
    v.w = 1.0f;
    return v;
}

// Width over height of the display; a display of no size keeps the last
// whole one.
float displayAspect()
{
    const Hud::DisplaySize size = Hud::displaySize();
    // Both sides become floats first; an integer division would turn 1920 by 1080 into 1 instead
    // of about 1.78.
    return float(size.width) / float(size.height);
}

} // namespace

// ---- camera ----

AimCameraStrategy::AimCameraStrategy(AimState* owner, strategies::LookCameraStrategy* walkCamera)
    : CameraStrategy(owner, MODE_LOOK_AT), m_aim(owner), m_walkCamera(walkCamera)
{
    m_zoom = ZOOM;
}

void AimCameraStrategy::update(double time, double dt)
{
    // The walking camera has to run before its eye, pivot and direction are copied, or they would
    // lag a frame behind.
    if (m_walkCamera) {
        m_walkCamera->setZoom(ZOOM);
        m_walkCamera->update(time, dt);
        m_eye = m_walkCamera->getEye();
        m_pivot = m_walkCamera->getPivot();
        m_direction = m_walkCamera->getDirection();
    }
    if (m_aim)
        m_lookAt = m_aim->getTargetPoint();
}

// ---- input ----

AimInputStrategy::AimInputStrategy(AimState* owner, strategies::LookCameraStrategy* walkCamera)
    : WalkInputStrategy(owner, walkCamera), m_aim(owner)
{
}

void AimInputStrategy::look(float x, float y, float sensitivity, bool, bool, bool, int device)
{
    m_device = device;
    if (device == DEVICE_PAD) {
        // Small deflections stay fine, large ones move fast, at a rate that
        // does not depend on the frame.
        const float m = std::sqrt(x * x + y * y);
        if (m > EPSILON) {
            const Pellix* owner = player();
            const WorldModel* world = owner ? owner->getWorldModel() : nullptr;
            const float frames = world ? float(world->getDeltaTime() * 60.0) : 1.0f;
            // Dividing by m keeps the stick's direction and lets the curve alone set the length. A
            // deflection of 0.5 gives about 0.12 and a full one 0.8; at 30 frames a second both
            // double.
            const float scale = std::pow(m, PAD_CURVE_EXPONENT) * PAD_CURVE_GAIN / m * frames;
            x *= scale;
            y *= scale;
        } else {
            x = 0.0f;
            y = 0.0f;
        }
    }
    m_cursorY += y * sensitivity;
    // The cursor spans -1 to 1 on both axes, so a unit of x is wider on a wide screen. At 16:9 a
    // step of 0.16 becomes 0.09, which covers the same distance as 0.09 in y.
    m_cursorX += sensitivity * x / displayAspect();
    updateLine();
}

void AimInputStrategy::releaseTool(bool laser, bool, bool)
{
    if (laser && m_aim)
        m_aim->commitAim();
}

void AimInputStrategy::pressTool(bool, bool rope, bool rocket)
{
    if ((rope || rocket) && m_aim)
        m_aim->cancelAim();
}

void AimInputStrategy::sideKey(float value)
{
    WalkInputStrategy::sideKey(value);
    updateLine();
}

void AimInputStrategy::forwardKey(float value)
{
    WalkInputStrategy::forwardKey(value);
    updateLine();
}

void AimInputStrategy::sideAxis(float value)
{
    WalkInputStrategy::sideAxis(value);
    updateLine();
}

void AimInputStrategy::forwardAxis(float value)
{
    WalkInputStrategy::forwardAxis(value);
    updateLine();
}

void AimInputStrategy::updateLine()
{
    if (!m_aim)
        return;
    Pellix* owner = player();
    const Vector& target = m_aim->getTargetPoint();

    // The player keeps facing the aimed point while aiming and walking.
    if (PellixCharacterController* controller = character()) {
        const Vector& at = controller->getPosition();
        const Vector flat(target.x - at.x, 0.0f, target.z - at.z);
        if (flat.length() > EPSILON) {
            // The angle to +z carries no side, so the sign comes from x: a target straight along
            // +x gives minus a quarter turn, one along -x plus a quarter turn.
            float heading = Vector(0.0f, 0.0f, 1.0f).angle(flat);
            if (!(flat.x < 0.0f))
                heading = -heading;
            controller->setCurrentRotation(heading);
        }
    }

    // Clamping keeps both picking points inside the 2 x 2 viewport: a cursor at (0.5, 0.25) picks
    // at (1.5, 1.25) and its mirror image at (0.5, 0.75).
    m_cursorX = std::clamp(m_cursorX, -1.0f, 1.0f);
    m_cursorY = std::clamp(m_cursorY, -1.0f, 1.0f);

    quarn::objects::Camera* camera = owner ? owner->getCamera() : nullptr;
    if (!camera)
        return;
    const quarn::math::Matrix& view = camera->viewMatrix();
    const quarn::math::Matrix& projection = camera->projectionMatrix();
    // On a 2 x 2 viewport: the cursor and its mirror image through the
    // screen's centre.
    const quarn::math::Ray cursor =
        quarn::math::Frustum::constructPickingRay(1.0f + m_cursorX, 1.0f + m_cursorY, view, projection, 2, 2);
    const quarn::math::Ray mirrored =
        quarn::math::Frustum::constructPickingRay(1.0f - m_cursorX, 1.0f - m_cursorY, view, projection, 2, 2);
    const Vector eye = linePoint(camera->translationAbsolute());
    // Both ends lie as far from the eye as the aimed point does, so the line's depth follows the
    // target.
    const float distance = (target - eye).length();
    auto along = [&eye, distance](const quarn::math::Ray& ray) {
        Vector direction(ray.direction.x, ray.direction.y, ray.direction.z, 0.0f);
        direction.normalize();
        return linePoint(eye + direction * distance);
    };
    m_aim->setLine(along(cursor), along(mirrored));
}

// ---- animation ----

AimAnimationStrategy::AimAnimationStrategy(AimState* owner) : AnimationStrategy(owner), m_aim(owner) {}

void AimAnimationStrategy::update(double, double dt)
{
    Pellix* player = m_aim ? m_aim->getPellix() : nullptr;
    quarn::objects::Node* node = player ? player->getNode() : nullptr;
    if (!node)
        return;
    // The line's end is the mirrored point, opposite the cursor, so the tool points away from
    // where the cursor moves.
    const Vector direction = m_aim->getLineEnd() - linePoint(node->translationAbsolute());
    if (direction.length() > EPSILON)
        blendAimPoses(direction);
    if (controllers::AnimationController* animation = player->getPellixAnimationController())
        animation->updateLegAnimation(dt);
}

} // namespace quarn::pebblewick::pellix::aimstate
