// The level's content comes from its cache or its scene; the loader
// decides which.
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/levelcontentloader.h"

namespace quarn::pebblewick {

// The loader reaches the level only through the target filled here. It asks for the level node
// after the build has run, so it gets the node the build left behind.
void Level::loadContent(const std::string& levelName)
{
    LevelContentLoader::Target target;
    target.world = getWorld();
    target.levelNode = [this] { return getLevelNode(); };
    target.setLevelNode = [this](quarn::objects::Node* node) { setLevelNode(node); };
    // Without a scene builder target.build stays empty: a fresh cache still loads, but a rebuild
    // throws.
    if (const SceneBuilder& builder = getSceneBuilder())
        target.build = [this, &builder](const std::string& sceneName, const std::string& cacheBase) {
            builder(*this, sceneName, cacheBase);
        };
    LevelContentLoader::load(target, levelName);
}

bool Level::cacheIsStale(const std::string& cacheAsset, const std::string& sceneAsset)
{
    return LevelContentLoader::cacheIsStale(cacheAsset, sceneAsset);
}

} // namespace quarn::pebblewick
