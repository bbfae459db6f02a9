#pragma once

#include <cstdint>
#include <optional>

namespace quarn::startup {

// Start values of the modules' random generators. Each run starts from the
// calendar time, so that jitter and sampling differ between runs; tests fix
// the seed to get repeatable sequences.
class RandomSeeds
{
public:
    // The seed for the generators: the fixed one, else the current calendar
    // time in seconds.
    static std::uint64_t seed();
    // Fixes the seed and reseeds every generator with it.
    static void setFixedSeed(std::uint64_t seed);
    // Back to the calendar time (the generators keep their state until seeded).
    static void clearFixedSeed();

    static void seedConvexHull();
    static void seedRayTester();
    // The source the clock-seeded particle emitters take their state from.
    static void seedParticleEmitters();
    // Every generator the list seeds, again.
    static void seedAll();

private:
    static std::optional<std::uint64_t>& fixedSeed();
};

} // namespace quarn::startup
