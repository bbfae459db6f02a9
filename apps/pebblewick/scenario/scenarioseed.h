#pragma once

#include <cstdint>

namespace quarn::pebblewick {

// The seed each director's hint generator starts from. The start-up list
// hands the engine's seed over (a seed hook), so that a fixed seed gives
// repeatable hints; before that, the calendar time.
std::uint64_t scenarioSeed();
void seedScenarioGenerators(std::uint64_t seed);

} // namespace quarn::pebblewick
