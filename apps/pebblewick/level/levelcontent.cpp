#include "apps/pebblewick/level/level.h"

namespace quarn::pebblewick {

// The level cache: whether the cache is stale, and reading or rebuilding it.

void Level::loadContent(const std::string&) {}

bool Level::cacheIsStale(const std::string&, const std::string&)
{
    return true;
}

} // namespace quarn::pebblewick
