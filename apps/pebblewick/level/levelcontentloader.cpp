#include "apps/pebblewick/level/levelcontentloader.h"

#include <cstdint>
#include <exception>

#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/level/levelcachepaths.h"
#include "apps/pebblewick/level/levelserialization.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/sourcetimes.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/io/file.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/ioexception.h"

namespace quarn::pebblewick {

namespace {

quarn::assets::AssetManager& assets()
{
    return quarn::assets::AssetManager::instanceMutable();
}

// The scene as it is: the builder reads the scene format itself, and the
// asset builders would turn a scene into a binary one first.
quarn::assets::AssetRefPtr openScene(const std::string& sceneName)
{
    return assets().openSourceAsset(sceneName);
}

LevelContentLoader::RebuildQuestion& rebuildQuestion()
{
    static LevelContentLoader::RebuildQuestion question;
    return question;
}

// Whether a cache that failed to load may be deleted and rebuilt: always
// when nobody can be asked, else when the player agrees.
bool mayRebuild(const std::exception& error)
{
    if (kernel::isNonInteractive) {
        QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
        return true;
    }
    const std::string text = std::string(error.what()) + "\n\nDelete the XML and rebuild?";
    if (const LevelContentLoader::RebuildQuestion& question = rebuildQuestion())
        return question(text);
    return quarn::system::Platform::instance().showError(text, false);
}

void removeCache(const LevelCachePaths& paths)
{
    QUARN_LOG(LOG_INFO) << "Removing XML and rebuilding" << std::endl;
    if (!quarn::io::exists(paths.cachePath))
        return;
    try {
        quarn::io::File::removeFile(paths.cachePath);
    } catch (const std::exception& error) {
        // The rebuilt cache replaces it all the same.
        QUARN_LOG(LOG_WARNING) << error.what() << std::endl;
    }
}

// The manifest records the cache as built from the scene.
void recordBuilt(const quarn::assets::Asset& scene, const LevelCachePaths& paths)
{
    quarn::assets::AssetDescription built;
    built.setName(paths.cacheName);
    built.setPath(paths.cachePath);
    built.setFilesize(quarn::io::getFilesize(paths.cachePath));
    built.setModificationTime(static_cast<std::int64_t>(quarn::io::getModificationTime(paths.cachePath)));
    assets().getManifest().recordBuilt(scene.getDescription(), built);
}

void rebuild(const LevelContentLoader::Target& target, const LevelCachePaths& paths,
             const quarn::assets::AssetRefPtr& scene)
{
    if (!scene)
        throw quarn::io::FileNotFoundException(paths.sceneName, QUARN_FILE, __LINE__,
                                               "quarn::pebblewick::Level::loadContent");
    if (!target.build)
        QUARN_THROW(quarn::core::Exception, "No scene builder to rebuild '" + paths.sceneName + "' with");
    target.build(paths.sceneName, paths.cacheBase);
    if (!target.world)
        QUARN_THROW(quarn::core::Exception, "No world to write the cache of '" + paths.sceneName + "' from");
    LevelSerialization::write(*target.world, target.levelNode ? target.levelNode() : nullptr,
                              paths.cachePath);
    // The providers scanned their folders before the file was there.
    assets().createAsset(paths.cachePath);
    recordBuilt(*scene, paths);
}

} // namespace

void LevelContentLoader::load(const Target& target, const std::string& levelName)
{
    load(target, levelName, false);
}

void LevelContentLoader::load(const Target& target, const std::string& levelName, bool cacheFailed)
{
    const LevelCachePaths paths = LevelCachePaths::forLevel(levelName);
    const bool stale = cacheFailed || cacheIsStale(paths.cacheName, paths.sceneName);
    const quarn::assets::AssetRefPtr scene = openScene(paths.sceneName);
    if (stale) {
        rebuild(target, paths, scene);
    } else {
        if (!target.world)
            QUARN_THROW(quarn::core::Exception, "No world to read '" + paths.cacheName + "' into");
        try {
            LevelSerialization::read(paths.cacheName, *target.world, target.setLevelNode);
        } catch (const std::exception& error) {
            if (!scene || !mayRebuild(error))
                throw;
            removeCache(paths);
            // Once only: a cache that could not be deleted is not read again.
            load(target, levelName, true);
            return;
        }
    }
    // The level of detail may be off, so a missing atlas is no error.
    assets().openAsset(paths.atlasName);
}

void LevelContentLoader::setRebuildQuestion(RebuildQuestion question)
{
    rebuildQuestion() = std::move(question);
}

bool LevelContentLoader::cacheIsStale(const std::string& cacheName, const std::string& sceneName)
{
    const quarn::assets::AssetRefPtr cache = assets().openFile(cacheName);
    if (!cache)
        return true;
    const quarn::assets::AssetRefPtr scene = openScene(sceneName);
    if (!scene)
        return false;
    // A scene rewritten within the second of its bake is newer all the same.
    return quarn::assets::isSourceNewer(scene->getDescription(), cache->getDescription());
}

} // namespace quarn::pebblewick
