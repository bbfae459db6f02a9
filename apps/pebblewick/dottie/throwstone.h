#pragma once

#include "quarn/math/vector.h"

namespace quarn::pebblewick {
class ActorState;
class Crystal;
class Dottie;
} // namespace quarn::pebblewick

namespace quarn::pebblewick::dottie {

// The stone a throwing creature makes: carried along a path that matches
// the throw animation, then launched at the player with a lead for its
// motion. Nothing happens without the model "fx.dottiestone".
void throwStone(ActorState& state);
// Whether the player is the first thing on the line from the creature's
// head to the player.
bool isThrowLineFree(ActorState& state);

// The launch velocity: three times the vector to the player, leading a
// moving player by 1.2 x (distance / launch speed) x its velocity. A
// player at the creature (a zero vector) is aimed at without a lead.
quarn::math::Vector launchVelocity(const quarn::math::Vector& toPlayer, float distance,
                                   const quarn::math::Vector& playerVelocity);

} // namespace quarn::pebblewick::dottie
