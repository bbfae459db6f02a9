/*
 * Steers the player's character one step at a time by comparing the body's position and the look
 * direction with the target. The turn is written straight to the character controller and the
 * speed goes in as forward input; the body itself is not moved here. Nothing is kept between
 * calls, so the caller repeats walk() until it returns true.
 */
#include "apps/pebblewick/pellix/followtarget.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "quarn/objects/node.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix {

using quarn::math::Vector;

bool FollowTarget::walk(Pellix& player, quarn::objects::Node& target, float followSpeed, double dt)
{
    PellixCharacterController* character = player.getPellixCharacterController();
    quarn::physics::Body* body = player.getBody();
    // False also covers a player with nothing to steer, not just a walk still under way.
    if (!character || !body)
        return false;
    const Vector goal = target.translationAbsolute();
    const Vector at = body->position();
    const float dx = goal.x - at.x;
    const float dz = goal.z - at.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance <= ARRIVAL_DISTANCE)
        return true;

    const Vector f = character->lookDirection();
    const float fLength = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
    if (fLength > 0.0f) {
        // Rounding can push the quotient just past 1, where acos gives NaN. The distance is above
        // ARRIVAL_DISTANCE here, so the divisor is not zero.
        const float cosine = std::clamp((f.x * dx + f.z * dz) / (fLength * distance), -1.0f, 1.0f);
        // Positive when a positive rotation about the up axis turns the
        // character towards the target.
        const float side = f.x * dz - f.z * dx > 0.0f ? 1.0f : -1.0f;
        const float angle = side * std::acos(cosine);
        if (std::fabs(angle) > HEADING_TOLERANCE)
            character->setCurrentRotation(character->getCurrentRotation() +
                                          static_cast<float>(dt) * angle * TURN_RATE);
    }
    // With a follow speed of 1, a distance of 2 gives 0.5 and 4 or more gives 1. A negative follow
    // speed counts as 0, because std::clamp needs an upper bound no lower than its lower one.
    character->setForwardInput(std::clamp(distance * INPUT_PER_DISTANCE, 0.0f, std::max(followSpeed, 0.0f)));
    return false;
}

} // namespace quarn::pebblewick::pellix
