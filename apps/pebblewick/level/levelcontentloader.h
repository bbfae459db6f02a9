#pragma once

#include <functional>
#include <string>

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {

class WorldModel;

// Decides between a level's cache and its scene and fills the level from
// one of them: a fresh cache is read; a missing or stale one is rebuilt from
// the scene and written; a cache that fails to load is deleted and rebuilt
// (after asking, when someone can be asked). Then the level-of-detail atlas
// is looked up once.
class LevelContentLoader
{
public:
    // What the loader fills: a level, or a stand-in in tests.
    struct Target
    {
        WorldModel* world = nullptr;
        std::function<quarn::objects::Node*()> levelNode;
        std::function<void(quarn::objects::Node*)> setLevelNode;
        // Builds the content from the scene: given the scene's asset name and
        // the cache path without its extension. Empty: nothing can rebuild.
        std::function<void(const std::string& sceneName, const std::string& cacheBase)> build;
    };

    // Asked, in interactive runs, before a cache that failed to load is
    // deleted and rebuilt: the text shown, and true for going ahead.
    using RebuildQuestion = std::function<bool(const std::string& text)>;

    static void load(const Target& target, const std::string& levelName);
    // The cache must be rebuilt when it is missing, or when the scene is
    // there and written no earlier than the cache (plain files to the
    // nanosecond, a tie counting as stale; a scene inside an archive by its
    // whole seconds, a tie counting as fresh).
    static bool cacheIsStale(const std::string& cacheName, const std::string& sceneName);

    // The platform's error box with OK and Cancel unless replaced; an empty
    // question brings the box back. Tests answer it themselves.
    static void setRebuildQuestion(RebuildQuestion question);

private:
    static void load(const Target& target, const std::string& levelName, bool cacheFailed);
};

} // namespace quarn::pebblewick
