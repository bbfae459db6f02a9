#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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
    // The source each new mesh seeder takes its state from.
    static void seedMeshSeeders();
    // The source the clock-seeded particle emitters take their state from.
    static void seedParticleEmitters();
    // Every generator the list seeds, again, then the hooks.
    static void seedAll();

    // Generators of modules above the engine (the game's) join the seeding:
    // every seedAll, and so every setFixedSeed, calls the hook with the
    // seed. Adding a hook twice keeps one.
    using SeedHook = void (*)(std::uint64_t seed);
    static void addSeedHook(SeedHook hook);
    static void removeSeedHook(SeedHook hook);

private:
    static std::optional<std::uint64_t>& fixedSeed();
    static std::vector<SeedHook>& seedHooks();
};

} // namespace quarn::startup
