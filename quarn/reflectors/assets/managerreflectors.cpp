#include "quarn/assets/assetmanager.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registercontainertype.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/assets/assetsreflectors.h"

namespace quarn::assetsreflectors {

using quarn::assets::AssetManager;
using quarn::assets::AssetManifest;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectAssetManifest()
{
    return Reflector<AssetManifest>("quarn::assets::AssetManifest")
        .method("copyFiles", &AssetManifest::copyFiles)
        .method("dumpToFile", &AssetManifest::dumpToFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::hidden({"copyFiles", "dumpToFile"}))
        .method("logEventsForFiles", &AssetManifest::logEventsForFiles)
        .type();
}

quarn::reflect::Type* reflectAssetManager()
{
    // Scripts call the manager's operations, so they are handed the mutable one.
    Reflector<AssetManager> manager("quarn::assets::AssetManager");
    manager.enumeration<AssetManager::OpenMode>("quarn::assets::AssetManager::OpenMode",
                                                {{"OPENMODE_BINARY", AssetManager::OPENMODE_BINARY},
                                                 {"OPENMODE_TEXT", AssetManager::OPENMODE_TEXT}});
    return manager
        .property("manifest", static_cast<AssetManifest& (AssetManager::*)()>(&AssetManager::getManifest))
        .method("instance", &AssetManager::instanceMutable)
        .method("unregisterAllProviders", &AssetManager::unregisterAllProviders)
        .method("unregisterProvider", &AssetManager::unregisterProvider)
        .method("registerDirectory", &AssetManager::registerDirectory)
        .method("registerProvider", &AssetManager::registerProvider)
        // The folders the game mounted stay mounted whatever a script does.
        .annotate(quarn::reflect::ScriptAccessAnnotation::hidden(
            {"unregisterAllProviders", "unregisterProvider", "registerDirectory", "registerProvider"}))
        .method("openAsset", &AssetManager::openAsset)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"openAsset"}))
        .method("findFile", &AssetManager::findFile)
        .type();
}

quarn::reflect::Type* reflectAssetDescriptionList()
{
    return quarn::reflect::registerContainerType<quarn::assets::AssetDescriptionList>(
        "quarn::io::AssetManager::AssetDescriptionList");
}

} // namespace quarn::assetsreflectors
