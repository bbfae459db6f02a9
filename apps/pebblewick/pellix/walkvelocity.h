#pragma once

#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::pellix::walkstate {

// The velocity the character moves at as far as walking is concerned: its
// planned movement over the ground plus its rise or fall. The physics
// character keeps only the vertical part as its velocity, and what it
// achieved is nothing while a stone in front holds it back; stones are
// pushed and kicked, and the camera draws back, by what the player wants.
inline quarn::math::Vector walkVelocity(const PellixCharacterController& character)
{
    const quarn::math::Vector v = character.planarMovement() + character.getVelocity();
    return quarn::math::Vector(v.x, v.y, v.z, 1.0f);
}

} // namespace quarn::pebblewick::pellix::walkstate
