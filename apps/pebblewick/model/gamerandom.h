#pragma once

#include <cstdint>

#include "quarn/math/random.h"

namespace quarn::pebblewick {

// The world's own generators of the engine's kind, one per user, each
// seeded from the clock at program start: the crystals' contact handlers,
// the Performator and the stone boxes.
quarn::math::Random& contactHandlerRandom();
quarn::math::Random& performatorRandom();
quarn::math::Random& stoneBoxRandom();
// The actors' blinks and talk pauses.
quarn::math::Random& actorAnimationRandom();
// Where on the ground's texture an actor's character samples the colour.
quarn::math::Random& groundSampleRandom();
// How the player's kicks scatter stones.
quarn::math::Random& kickRandom();
// The sizes and turns of the copies a vegetation scatters.
quarn::math::Random& vegetationRandom();
// The cut's pop-up word and the tint of its sparks.
quarn::math::Random& cutRandom();
// The pop-up words and sounds of the player's rope and rocket.
quarn::math::Random& toolRandom();

// Sets the state of all of them and of the effects' generator; the start-up hooks it into the engine's
// seeding so that a fixed seed repeats the world's sequences too.
void seedGameGenerators(std::uint64_t seed);

// A random real in [-1, 1].
inline float randomSigned(quarn::math::Random& random)
{
    return float(2.0 * random.next() - 1.0);
}

} // namespace quarn::pebblewick
