/*
 * Works out where a level's scene, baked atlas and cache are found and in which folder the cache
 * goes. forLevel checks the name, asks cacheFolder for a folder and builds the paths from both.
 * cacheFolder prefers the shipped folder and turns to the user's data folder when the first is not
 * writable. Asking for paths can therefore create folders and add a provider to the asset manager.
 */
#include "apps/pebblewick/level/levelcachepaths.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "apps/pebblewick/kernel/filesystem.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/filepath.h"

namespace quarn::pebblewick {

namespace {

bool isWritableDirectory(const std::string& path)
{
    // The error of the creation is dropped because the test below decides: a folder that already
    // existed passes, a plain file of that name does not.
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return std::filesystem::is_directory(path, ignored) && ::access(path.c_str(), W_OK) == 0;
}

// The user folder's caches are found through a provider of their own, added
// once to the asset manager's providers.
void searchUserFolder(const std::string& folder)
{
    quarn::assets::AssetProviderComposite& providers =
        quarn::assets::AssetManager::instanceMutable().getProviderComposite();
    for (const quarn::assets::AssetProviderRefPtr& provider : providers.getProviders()) {
        auto* files = dynamic_cast<quarn::assets::providers::FileSystemProvider*>(provider.get());
        // The roots are compared as text, so the folder must be spelled the same on each call;
        // cacheFolder passes it normalized.
        if (files && files->getRoot() == folder)
            return;
    }
    QUARN_LOG(LOG_INFO) << "Level caches go to " << folder << std::endl;
    providers.addProvider(new quarn::assets::providers::FileSystemProvider(folder));
}

} // namespace

// The name becomes part of file paths, so dots and slashes are refused: "level_01-b" passes,
// "../x" and "a.b" do not. The explicit ranges keep the answer independent of the locale.
bool LevelCachePaths::isValidLevelName(const std::string& levelName)
{
    return !levelName.empty() && levelName.size() <= MAX_NAME_LENGTH &&
           std::all_of(levelName.begin(), levelName.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

std::string LevelCachePaths::cacheFolder()
{
    if (isWritableDirectory(SHIPPED_FOLDER))
        return SHIPPED_FOLDER;
    const std::string user = kernel::filesystem::userDataPath();
    // Without a usable user folder the shipped one is returned even though it is not writable, so
    // callers must be ready for a write there to fail.
    if (user.empty())
        return SHIPPED_FOLDER;
    const std::string folder = quarn::io::FilePath::normalize(user + "/bin/level");
    if (!isWritableDirectory(folder))
        return SHIPPED_FOLDER;
    searchUserFolder(folder);
    return folder;
}

LevelCachePaths LevelCachePaths::forLevel(const std::string& levelName)
{
    // Checked before any folder is created. The message quotes at most MAX_NAME_LENGTH characters
    // of a refused name.
    if (!isValidLevelName(levelName))
        QUARN_THROW(quarn::core::Exception, "Invalid level name '" + levelName.substr(0, MAX_NAME_LENGTH) +
                                                "': only letters, digits, '_' and '-' are allowed");
    LevelCachePaths paths;
    paths.sceneName = levelName + ".ma";
    paths.atlasName = levelName + "_baked.dds";
    const std::string folder = cacheFolder();
    paths.cacheBase = quarn::io::FilePath::normalize(folder + "/" + levelName);
    paths.cachePath = quarn::io::FilePath::toNative(paths.cacheBase + ".level");
    paths.cacheName = levelName + ".level";
    // The plain name stays unless the user folder already holds this level's cache; then the full
    // path picks exactly that file. The file is looked for once, so paths made before a cache is
    // written keep the plain name.
    if (folder != SHIPPED_FOLDER && quarn::io::exists(paths.cachePath))
        paths.cacheName = paths.cachePath;
    return paths;
}

} // namespace quarn::pebblewick
