/*
 * Flies the camera from input that arrives as events and is applied once per update. The input
 * strategy sums turn and movement, and update() turns the sums into a rotation and a shift of the
 * camera node. The turn is a running total, while the movement is emptied after each use. enter()
 * and leave() switch the regular camera controller off and on around this, so the two do not both
 * place the camera.
 */
#include "apps/pebblewick/pellix/freecamerastate.h"

#include "apps/pebblewick/pellix/freemovementinputstrategy.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/walkanimationstrategy.h"
#include "apps/pebblewick/pellix/walkcamerastrategy.h"
#include "apps/pebblewick/pellix/walkinputstrategy.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::pellix::freecamerastate {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

const Vector NO_MOVEMENT(0.0f, 0.0f, 0.0f, 1.0f);

// Gathers the camera's turn and movement between updates; jumping stays the
// walk's.
class FreeCameraInputStrategy : public FreeMovementInputStrategy
{
public:
    using FreeMovementInputStrategy::FreeMovementInputStrategy;

    // Adds to absolute angles in radians, so the step time plays no part. With a sensitivity of
    // 0.01, an x of 50 turns the view by 0.5. The pitch has no limit here.
    void look(float x, float y, float sensitivity, bool, bool, bool invert, int device) override
    {
        m_device = device;
        if (invert)
            y = -y;
        m_yaw += static_cast<double>(x) * sensitivity;
        m_pitch += static_cast<double>(y) * sensitivity;
    }

    // Sideways movement keeps its speed when the rope control is held.
    void sideKey(float value) override
    {
        m_device = DEVICE_KEYBOARD;
        m_movement.x -= value;
    }

    void forwardKey(float value) override
    {
        m_device = DEVICE_KEYBOARD;
        // The sign fits update(), which subtracts the rotated movement: a positive value takes the
        // camera along its negative z axis.
        m_movement.z += value * m_speedFactor;
    }

    void sideAxis(float value) override
    {
        m_device = DEVICE_PAD;
        sideKey(value);
    }

    void forwardAxis(float value) override
    {
        m_device = DEVICE_PAD;
        forwardKey(value);
    }


    // Never reset by the state, so the view resumes at these angles when the state is entered
    // again.
    double m_yaw = 0.0;
    double m_pitch = 0.0;
    Vector m_movement = NO_MOVEMENT;
};

} // namespace

FreeCameraState::FreeCameraState(Actor* owner) : PellixState(owner, "FreeCameraState")
{
    // The local reference keeps the camera strategy alive while both the state and the input
    // strategy are given it.
    walkstate::WalkCameraStrategyRefPtr camera = new walkstate::WalkCameraStrategy(this);
    setCameraStrategy(camera.get());
    setInputStrategy(new FreeCameraInputStrategy(this, camera.get()));
    setAnimationStrategy(new walkstate::WalkAnimationStrategy(this));
    m_occlusionLimit = 0.0f;
}

void FreeCameraState::enter()
{
    // Only this state moves the camera now.
    if (Pellix* player = getPellix())
        if (controllers::CameraController* camera = player->getCameraController())
            camera->setEnabled(false);
}

// Has to mirror enter(), or the camera controller would stay disabled in the next state.
void FreeCameraState::leave()
{
    if (Pellix* player = getPellix())
        if (controllers::CameraController* camera = player->getCameraController())
            camera->setEnabled(true);
}

void FreeCameraState::update(double, double dt)
{
    Pellix* player = getPellix();
    // The base class holds the strategy by its general type; the gathered sums exist only in this
    // one.
    auto* input = dynamic_cast<FreeCameraInputStrategy*>(m_inputStrategy.get());
    if (!player || !input)
        return;
    controllers::CameraController* controller = player->getCameraController();
    // The node the controller steers comes first, and the player's own camera is the fallback when
    // there is no controller or it steers no node.
    quarn::objects::Node* camera =
        controller ? dynamic_cast<quarn::objects::Node*>(controller->getControllable()) : nullptr;
    if (!camera)
        camera = player->getCamera();
    if (!camera)
        return;
    const Quaternion q = Quaternion(Vector(1.0f, 0.0f, 0.0f), static_cast<float>(input->m_pitch)) *
                         Quaternion(Vector(0.0f, 1.0f, 0.0f), static_cast<float>(input->m_yaw));
    camera->setRotation(q);
    const float scale = static_cast<float>(dt) * SPEED;
    // Rotating the movement makes it follow the view, so flying forwards while looking up also
    // climbs. A forward input of 1 with a step of 0.1 gives a shift of 1 unit, or 4 with the rope
    // control held.
    const Vector m = q.rotate(
        Vector(input->m_movement.x * scale, input->m_movement.y * scale, input->m_movement.z * scale));
    const Vector at = camera->translationAbsolute();
    camera->setTranslationXYZ(at.x - m.x, at.y - m.y, at.z - m.z);
    // Without this the same input would be applied again in the next update and the camera would
    // drift on.
    input->m_movement = NO_MOVEMENT;
}

} // namespace quarn::pebblewick::pellix::freecamerastate
