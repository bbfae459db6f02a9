#pragma once

#include <cstdint>

#include "quarn/math/random.h"

namespace quarn::pebblewick {

// The generator the effects draw from (where a stone's tint is sampled),
// seeded from the clock at program start; the world's seeding sets it with
// its own generators, so that a fixed seed repeats the effects too.
quarn::math::Random& effectsRandom();

} // namespace quarn::pebblewick
