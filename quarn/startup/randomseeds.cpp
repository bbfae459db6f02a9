/*
 * Passes seed() to the random generators of several modules, one function per generator, with
 * seedAll running them all and then the added hooks. The fixed seed and the hook list are
 * function-local statics, made on first use, so startup code that runs from a static initializer
 * can already use them.
 */
#include "quarn/startup/randomseeds.h"

#include <algorithm>
#include <ctime>

#include "quarn/math/convexhull.h"
#include "quarn/math/random.h"
#include "quarn/visuals/meshseeder.h"
#include "quarn/modules/ai/raytester.h"
#include "quarn/physics/particlesystem/emitter.h"

namespace quarn::startup {

std::optional<std::uint64_t>& RandomSeeds::fixedSeed()
{
    static std::optional<std::uint64_t> seed;
    return seed;
}

std::uint64_t RandomSeeds::seed()
{
    if (fixedSeed())
        return *fixedSeed();
    return static_cast<std::uint64_t>(std::time(nullptr));
}

void RandomSeeds::setFixedSeed(std::uint64_t seed)
{
    fixedSeed() = seed;
    seedAll();
}

void RandomSeeds::clearFixedSeed()
{
    fixedSeed().reset();
}

void RandomSeeds::seedConvexHull()
{
    quarn::math::convexHullRandom().setState(seed());
}

void RandomSeeds::seedRayTester()
{
    quarn::modules::ai::rayTesterRandom().setState(seed());
}

void RandomSeeds::seedMeshSeeders()
{
    quarn::visuals::MeshSeeder::seedSource().setState(seed());
}

void RandomSeeds::seedParticleEmitters()
{
    quarn::physics::particlesystem::emitterSeedSource().setState(seed());
}

void RandomSeeds::seedAll()
{
    seedConvexHull();
    seedMeshSeeders();
    seedRayTester();
    seedParticleEmitters();
    // Each hook gets a fresh seed() call, so without a fixed seed the clock may tick between two
    // of them. A hook must not add or remove hooks, as the loop walks the live vector.
    for (SeedHook hook : seedHooks())
        hook(seed());
}

std::vector<RandomSeeds::SeedHook>& RandomSeeds::seedHooks()
{
    static std::vector<SeedHook> hooks;
    return hooks;
}

void RandomSeeds::addSeedHook(SeedHook hook)
{
    if (hook && std::find(seedHooks().begin(), seedHooks().end(), hook) == seedHooks().end())
        seedHooks().push_back(hook);
}

void RandomSeeds::removeSeedHook(SeedHook hook)
{
    auto found = std::find(seedHooks().begin(), seedHooks().end(), hook);
    if (found != seedHooks().end())
        seedHooks().erase(found);
}

} // namespace quarn::startup
