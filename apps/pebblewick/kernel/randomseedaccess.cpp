/*
 * Forwards seed requests to installed function pointers, with a fallback for each one left null.
 */
#include "apps/pebblewick/kernel/randomseedaccess.h"

#include <ctime>

namespace quarn::pebblewick::kernel {

namespace {

RandomSeedAccess& installed()
{
    // Function-local, so it is ready even when another static initializer calls in first.
    static RandomSeedAccess access;
    return access;
}

} // namespace

void setRandomSeedAccess(const RandomSeedAccess& access) { installed() = access; }

std::uint64_t currentRandomSeed()
{
    if (installed().seed)
        return installed().seed();
    return static_cast<std::uint64_t>(std::time(nullptr));
}

void fixRandomSeed(std::uint64_t seed)
{
    if (installed().fixSeed)
        installed().fixSeed(seed);
}

} // namespace quarn::pebblewick::kernel
