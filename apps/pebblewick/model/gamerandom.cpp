/*
 * Gives each user of random numbers a separate generator, so extra draws by one do not shift
 * another's sequence. The generators are function-local statics, built on the first call of their
 * accessor. Seeding goes through the same accessors.
 */
#include "apps/pebblewick/model/gamerandom.h"

#include "apps/pebblewick/dottie/creaturerandom.h"
#include "apps/pebblewick/fx/effectsrandom.h"

namespace quarn::pebblewick {

quarn::math::Random& contactHandlerRandom()
{
    static quarn::math::Random random;
    return random;
}

quarn::math::Random& performatorRandom()
{
    static quarn::math::Random random;
    return random;
}

quarn::math::Random& stoneBoxRandom()
{
    static quarn::math::Random random;
    return random;
}

quarn::math::Random& actorAnimationRandom()
{
    static quarn::math::Random random;
    return random;
}

quarn::math::Random& groundSampleRandom()
{
    static quarn::math::Random random;
    return random;
}

quarn::math::Random& kickRandom()
{
    static quarn::math::Random random;
    return random;
}

quarn::math::Random& creatureRandom()
{
    static quarn::math::Random random;
    return random;
}

quarn::math::Random& vegetationRandom()
{
    static quarn::math::Random random;
    return random;
}

quarn::math::Random& cutRandom()
{
    static quarn::math::Random random;
    return random;
}

quarn::math::Random& toolRandom()
{
    static quarn::math::Random random;
    return random;
}

void seedGameGenerators(std::uint64_t seed)
{
    // The accessor builds the generator before its state is set, so later construction cannot
    // overwrite the seed. All start from the same seed, so two generators asked for the same draws
    // give the same numbers. A generator added above needs a line here too, or a fixed seed will
    // not repeat its sequence.
    contactHandlerRandom().setState(seed);
    performatorRandom().setState(seed);
    stoneBoxRandom().setState(seed);
    effectsRandom().setState(seed);
    actorAnimationRandom().setState(seed);
    groundSampleRandom().setState(seed);
    kickRandom().setState(seed);
    vegetationRandom().setState(seed);
    cutRandom().setState(seed);
    creatureRandom().setState(seed);
    toolRandom().setState(seed);
}

} // namespace quarn::pebblewick
