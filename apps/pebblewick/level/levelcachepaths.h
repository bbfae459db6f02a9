#pragma once

#include <cstddef>
#include <string>

namespace quarn::pebblewick {

// The names and paths of one level's content: its scene, its cache and the
// atlas baked beside the cache. The cache goes to "assets/bin/level/"; when
// the installation cannot be written to, to "bin/level/" below the user data
// folder instead, which an asset provider then searches, and a copy there is
// preferred to the installation's.
struct LevelCachePaths
{
    // The scene asset: the level name + ".ma".
    std::string sceneName;
    // The cache as the asset manager is asked for it: the level name +
    // ".level", or the path of the user folder's copy when there is one.
    std::string cacheName;
    // The file a rebuilt cache is written to and a broken one deleted from.
    std::string cachePath;
    // The cache path without its extension: where the builder puts what it
    // bakes beside the cache.
    std::string cacheBase;
    // The level-of-detail atlas: the level name + "_baked.dds".
    std::string atlasName;

    // Level names come from the settings and become file names, so only
    // letters, digits, "_" and "-" are taken; anything else throws.
    static LevelCachePaths forLevel(const std::string& levelName);
    static bool isValidLevelName(const std::string& levelName);

    // The folder a rebuilt cache goes to, made when missing.
    static std::string cacheFolder();
    // The folder of the installation's caches.
    static constexpr const char* SHIPPED_FOLDER = "assets/bin/level";
    // Level names longer than this are refused.
    static constexpr std::size_t MAX_NAME_LENGTH = 128;
};

} // namespace quarn::pebblewick
