/*
 * Derives the model's heading from the character's run and strafe values once per update, then
 * advances the walk animation. The heading is an angle relative to the character's movement
 * direction, not to the world. Standing still leaves the last heading alone, while the animation
 * is still updated.
 */
#include "apps/pebblewick/pellix/walkanimationstrategy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/pellixstate.h"

namespace quarn::pebblewick::pellix::walkstate {

using quarn::math::Vector;

namespace {

constexpr float MOVEMENT_EPSILON = 0.00001f;

} // namespace

float WalkAnimationStrategy::turnTowards(float current, float target, float maximumTurn)
{
    // The signed difference wrapped into -pi..pi: the shorter way round.
    const float difference = std::remainder(target - current, 2.0f * std::numbers::pi_v<float>);
    // A negative maximumTurn counts as zero, which keeps the current angle. From 3.0 towards -3.0
    // the difference wraps from -6.0 to about 0.283, so a limit of 0.1 gives 3.1.
    const float turn = std::min(std::fabs(difference), std::max(0.0f, maximumTurn));
    return current + std::copysign(turn, difference);
}

void WalkAnimationStrategy::update(double time, double dt)
{
    (void)time;
    Pellix* player = m_owner ? m_owner->getPellix() : nullptr;
    PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr;
    if (!character)
        return;
    const Vector& forward = character->getDirection();
    const Vector side = forward.cross(character->getRotationAxis());
    const Vector movement = forward * character->getRun() + side * character->getStrafe();
    if (movement.length() > MOVEMENT_EPSILON && forward.length() > MOVEMENT_EPSILON) {
        float heading = forward.angle(movement);
        // The angle carries no side, so the sign comes from the y part of movement cross forward.
        // With forward (0, 0, 1), movement along +x yields -1 here and a heading of minus pi/2.
        if (!(movement.z * forward.x - movement.x * forward.z > 0.0f))
            heading = -heading;
        const strategies::InputStrategy* input = m_owner->getInputStrategy();
        // At 60 updates per second a key turn advances by at most about 0.21 radians per step, so
        // a half turn takes a quarter of a second.
        if (input && input->getDevice() == strategies::InputStrategy::DEVICE_KEYBOARD)
            heading = turnTowards(player->getHeading(), heading, static_cast<float>(dt) * KEY_TURN_RATE);
        player->setHeading(heading);
    }
    if (controllers::AnimationController* animation = player->getPellixAnimationController())
        animation->updateWalkAnimation(dt);
}

} // namespace quarn::pebblewick::pellix::walkstate
