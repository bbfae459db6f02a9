/*
 * Translates key, stick, mouse and button input into calls on the character controller, the look
 * camera and the player's state machine. Movement input first turns the character to the camera's
 * yaw and then passes its value on through a member function pointer, so the four movement
 * handlers share two paths. Looking changes only the camera; the character picks up the new yaw
 * with the next movement input. The device recorded along the way decides how
 * WalkAnimationStrategy turns the model.
 */
#include "apps/pebblewick/pellix/walkinputstrategy.h"

#include <cmath>

#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/lookcamerastrategy.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/pellixstate.h"

namespace quarn::pebblewick::pellix::walkstate {

using quarn::physics::CharacterController;

Pellix* WalkInputStrategy::player() const { return m_owner ? m_owner->getPellix() : nullptr; }

PellixCharacterController* WalkInputStrategy::character() const
{
    Pellix* owner = player();
    return owner ? owner->getPellixCharacterController() : nullptr;
}

bool WalkInputStrategy::isSliding() const
{
    const PellixCharacterController* controller = character();
    return controller && controller->getMovementState() == CharacterController::MS_SLIDING;
}

void WalkInputStrategy::faceCamera() const
{
    if (PellixCharacterController* controller = character(); controller && m_camera)
        controller->setCurrentRotation(m_camera->getYaw());
}

void WalkInputStrategy::look(float x, float y, float sensitivity, bool, bool, bool invert, int device)
{
    m_device = device;
    if (invert)
        y = -y;
    if (device == DEVICE_PAD) {
        // A curve that keeps small deflections fine and large ones fast,
        // scaled to the frame so the turn rate does not depend on it.
        const float m = std::sqrt(x * x + y * y);
        if (m > EPSILON) {
            const Pellix* owner = player();
            const WorldModel* world = owner ? owner->getWorldModel() : nullptr;
            const float frames = world ? static_cast<float>(world->getDeltaTime() * 60.0) : 1.0f;
            // Dividing by m keeps the direction of the deflection while its length becomes the
            // curve's value. At 60 frames per second a deflection of 0.5 comes out at about 0.17
            // and a full one at 1.2.
            const float scale = std::pow(m, PAD_CURVE_EXPONENT) * PAD_CURVE_GAIN * frames / m;
            x *= scale;
            y *= scale;
        } else {
            x = 0.0f;
            y = 0.0f;
        }
    }
    if (!m_camera)
        return;
    m_camera->setPitch(m_camera->getPitch() - y * sensitivity);
    m_camera->setYaw(m_camera->getYaw() + x * sensitivity);
}

void WalkInputStrategy::pressTool(bool laser, bool rope, bool rocket)
{
    Pellix* owner = player();
    if (!owner || isSliding())
        return;
    // With several controls pressed at once the laser wins over the rope, and the rope over the
    // rocket.
    if (laser)
        owner->switchToState(Pellix::STATE_AIM);
    else if (rope)
        owner->switchToState(Pellix::STATE_ROPE);
    else if (rocket)
        owner->switchToState(Pellix::STATE_ROCKET);
}

void WalkInputStrategy::releaseTool(bool, bool, bool) {}

void WalkInputStrategy::keyInput(float value, CharacterInput input)
{
    m_device = DEVICE_KEYBOARD;
    if (isSliding())
        return;
    faceCamera();
    if (PellixCharacterController* controller = character())
        (controller->*input)(value);
}

void WalkInputStrategy::axisInput(float value, CharacterInput input)
{
    m_device = DEVICE_PAD;
    if (isSliding())
        return;
    // A centred stick must not turn the character with the camera, yet its zero is still passed on
    // below so that the movement input is cleared.
    if (std::fabs(value) > EPSILON)
        faceCamera();
    if (PellixCharacterController* controller = character())
        (controller->*input)(value);
}

void WalkInputStrategy::sideKey(float value) { keyInput(value, &PellixCharacterController::setSideKeyInput); }

void WalkInputStrategy::forwardKey(float value) { keyInput(value, &PellixCharacterController::setForwardKeyInput); }

void WalkInputStrategy::sideAxis(float value) { axisInput(value, &PellixCharacterController::setSideInput); }

void WalkInputStrategy::forwardAxis(float value) { axisInput(value, &PellixCharacterController::setForwardInput); }

// Only stamps the request with the frame time; no jump is started here.
void WalkInputStrategy::jumpPressed()
{
    Pellix* owner = player();
    if (!owner)
        return;
    const WorldModel* world = owner->getWorldModel();
    owner->setJumpRequestTime(world ? world->getFrameTime() : 0.0);
}

void WalkInputStrategy::jumpHeld() {}

void WalkInputStrategy::jumpReleased()
{
    PellixCharacterController* controller = character();
    // Letting go matters only during the rise; on the ground or in a fall the release changes
    // nothing.
    if (!controller || controller->getMovementState() != CharacterController::MS_RISING)
        return;
    controller->setJumpHeld(false);
    controller->jump(0.0f, 0.0);
}

} // namespace quarn::pebblewick::pellix::walkstate
