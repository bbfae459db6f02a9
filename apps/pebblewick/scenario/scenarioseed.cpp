/*
 * Supplies the scenario seed: the value last handed in, where 0 counts as a real seed, or else the
 * current time, read anew on each call.
 */
#include "apps/pebblewick/scenario/scenarioseed.h"

#include <ctime>
#include <optional>

namespace quarn::pebblewick {

namespace {

std::optional<std::uint64_t>& handedSeed()
{
    static std::optional<std::uint64_t> seed;
    return seed;
}

} // namespace

std::uint64_t scenarioSeed()
{
    const std::optional<std::uint64_t>& seed = handedSeed();
    return seed ? *seed : static_cast<std::uint64_t>(std::time(nullptr));
}

void seedScenarioGenerators(std::uint64_t seed) { handedSeed() = seed; }

} // namespace quarn::pebblewick
