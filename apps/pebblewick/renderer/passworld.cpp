/*
 * Holds the one installed finder and calls it anew for each current() request, giving null while
 * none is set.
 */
#include "apps/pebblewick/renderer/passworld.h"

namespace quarn::pebblewick::renderer {

namespace {

PassWorld::Finder s_finder = nullptr;

} // namespace

void PassWorld::setFinder(Finder finder)
{
    s_finder = finder;
}

PassWorld::Finder PassWorld::getFinder()
{
    return s_finder;
}

PassWorld* PassWorld::current()
{
    return s_finder ? s_finder() : nullptr;
}

} // namespace quarn::pebblewick::renderer
