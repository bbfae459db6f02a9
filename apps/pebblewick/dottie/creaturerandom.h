#pragma once

#include "quarn/math/random.h"

namespace quarn::pebblewick {

// The creatures' random turns and pauses between throws: one generator
// shared by all of them, seeded with the world's others.
quarn::math::Random& creatureRandom();

} // namespace quarn::pebblewick
