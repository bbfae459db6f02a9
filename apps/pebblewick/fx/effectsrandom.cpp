/*
 * Creates one generator on the first call and returns it thereafter.
 */
#include "apps/pebblewick/fx/effectsrandom.h"

namespace quarn::pebblewick {

quarn::math::Random& effectsRandom()
{
    static quarn::math::Random random;
    return random;
}

} // namespace quarn::pebblewick
