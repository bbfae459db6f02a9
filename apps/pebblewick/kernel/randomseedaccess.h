#pragma once

#include <cstdint>

namespace quarn::pebblewick::kernel {

// The game's view of the engine's random seeds, which the start-up list
// installs: the seed every generator starts from, and fixing it (every
// generator, the game's among them, is seeded again). Before the start-up
// list ran, the seed is the calendar time and fixing it does nothing.
struct RandomSeedAccess
{
    std::uint64_t (*seed)() = nullptr;
    void (*fixSeed)(std::uint64_t seed) = nullptr;
};

void setRandomSeedAccess(const RandomSeedAccess& access);
std::uint64_t currentRandomSeed();
void fixRandomSeed(std::uint64_t seed);

} // namespace quarn::pebblewick::kernel
