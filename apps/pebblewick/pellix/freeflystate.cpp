/*
 * Flies the character by summing movement events and adding them once per update to a position the
 * state owns. That position is then written to the physics body, along with the character
 * controller's heading. enter() takes the position from the controller after stopping it from
 * driving, and leave() hands control back from wherever the body ended up. Input events must
 * therefore come before the update that is to use them.
 */
#include "apps/pebblewick/pellix/freeflystate.h"

#include "apps/pebblewick/pellix/freemovementinputstrategy.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/walkanimationstrategy.h"
#include "apps/pebblewick/pellix/walkcamerastrategy.h"
#include "apps/pebblewick/pellix/walkinputstrategy.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/camera.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix::freeflystate {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

const Vector NO_MOVEMENT(0.0f, 0.0f, 0.0f, 1.0f);

// Gathers movement along the camera's axes in world space; looking and
// jumping stay the walk's. The device last heard is left as it was.
class FreeFlyInputStrategy : public FreeMovementInputStrategy
{
public:
    using FreeMovementInputStrategy::FreeMovementInputStrategy;

    // The axis is read at the time of the event, so each event moves along the view of that
    // moment. Without a camera the event is dropped.
    void sideKey(float value) override
    {
        if (quarn::objects::Camera* camera = playerCamera())
            add(camera->right(), value);
    }

    void forwardKey(float value) override
    {
        // direction() brings the view up to date when the camera moved.
        if (quarn::objects::Camera* camera = playerCamera())
            add(camera->direction(), value * m_speedFactor);
    }

    void sideAxis(float value) override { sideKey(value); }
    void forwardAxis(float value) override { forwardKey(value); }

    Vector m_movement = NO_MOVEMENT;

private:
    quarn::objects::Camera* playerCamera() const
    {
        const Pellix* owner = player();
        return owner ? owner->getCamera() : nullptr;
    }

    // All three components count, height included, so moving forwards while looking up lifts the
    // character.
    void add(const Vector& axis, float value)
    {
        m_movement.x += axis.x * value;
        m_movement.y += axis.y * value;
        m_movement.z += axis.z * value;
    }
};

} // namespace

FreeFlyState::FreeFlyState(Actor* owner) : PellixState(owner, "FreeFlyState")
{
    // Held by a local reference because it is passed on twice, to the state and to the input
    // strategy.
    walkstate::WalkCameraStrategyRefPtr camera = new walkstate::WalkCameraStrategy(this);
    setCameraStrategy(camera.get());
    setInputStrategy(new FreeFlyInputStrategy(this, camera.get()));
    setAnimationStrategy(new walkstate::WalkAnimationStrategy(this));
}

// Driving stops first, so the controller is no longer in charge when its position is taken as the
// start of the flight. Without a controller the last fly position stays.
void FreeFlyState::enter()
{
    Pellix* player = getPellix();
    if (PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr) {
        character->setDriving(false);
        m_flyPosition = character->getPosition();
    }
}

void FreeFlyState::leave()
{
    Pellix* player = getPellix();
    if (PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr) {
        // The controller drives again and is then brought in line with the body, which has moved
        // without it; otherwise it would still hold its position from before the flight.
        character->setDriving(true);
        character->syncPositionFromBody();
    }
}

void FreeFlyState::update(double, double dt)
{
    Pellix* player = getPellix();
    auto* input = dynamic_cast<FreeFlyInputStrategy*>(m_inputStrategy.get());
    if (!player || !input)
        return;
    // A summed movement of 1 with a step of 0.02 gives 1000 * 0.0004, or 0.4 units.
    const float scale = SPEED * static_cast<float>(dt * dt);
    m_flyPosition.x += input->m_movement.x * scale;
    m_flyPosition.y += input->m_movement.y * scale;
    m_flyPosition.z += input->m_movement.z * scale;
    // Emptied even when there is no body to place, so that each event counts once.
    input->m_movement = NO_MOVEMENT;

    const PellixCharacterController* character = player->getPellixCharacterController();
    if (quarn::physics::Body* body = player->getBody()) {
        if (character)
            body->setOrientation(Quaternion(Vector(0.0f, 1.0f, 0.0f), character->getCurrentRotation()));
        // Written on every update, with or without input, so the character hovers: whatever else
        // moved the body since the last update is overridden.
        body->setPosition(m_flyPosition);
    }
}

} // namespace quarn::pebblewick::pellix::freeflystate
