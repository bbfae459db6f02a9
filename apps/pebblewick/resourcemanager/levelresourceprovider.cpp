/*
 * Registers resources under keys and loads them when they are asked for, if that has not happened
 * yet. Registering a file only ties a resource to a closed asset; the reading comes later through
 * reload(). Lookups end in one of two virtual hooks, loadLate() for resources that should have
 * been ready and loadNow() for those expected to load on the spot. The derived providers change
 * these hooks, or addResource(), to decide when loading happens and whether prepare() follows.
 */
#include "apps/pebblewick/resourcemanager/levelresourceprovider.h"

#include <sstream>
#include <vector>

#include "apps/pebblewick/resourcemanager/assetresource.h"
#include "apps/pebblewick/resourcemanager/luascriptresource.h"
#include "apps/pebblewick/resourcemanager/musicresource.h"
#include "apps/pebblewick/resourcemanager/objectresource.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/texture.h"
#include "quarn/io/ioexception.h"

namespace quarn::pebblewick {

namespace {

quarn::assets::ResourceRefPtr makeFileResource(quarn::assets::Asset& asset)
{
    const std::string extension = asset.getExtension();
    if (extension == "ogg")
        return new MusicResource();
    if (extension == "lua" || extension == "lub")
        return new LuaScriptResource();
    // Registered image files become Texture objects here, so they never reach the texture branch
    // of AssetResource. An extension that matches none of the tests, such as "xml", falls through
    // to AssetResource.
    if (isTextureExtension(extension))
        return new quarn::graphics::Texture();
    return new AssetResource();
}

} // namespace

quarn::assets::Resource* LevelResourceProvider::getResource(const std::string& name) const
{
    quarn::assets::Resource* resource = DefaultResourceProvider::getResource(name);
    if (resource && !resource->isLoaded())
        loadLate(name, *resource);
    return resource;
}

void LevelResourceProvider::loadLate(const std::string& name, quarn::assets::Resource& resource) const
{
    QUARN_LOG(LOG_WARNING) << "Resource '" << name << "' was not preloaded!" << std::endl;
    // loadNow() is virtual, so a provider that overrides it alone also changes what happens after
    // this warning.
    loadNow(resource);
}

void LevelResourceProvider::loadNow(quarn::assets::Resource& resource) const
{
    resource.reload();
    // Preparing works on the loaded data, so it has to follow reload().
    resource.prepare();
}

quarn::assets::Resource* LevelResourceProvider::getResourceShownNow(const std::string& name) const
{
    // Calls the base lookup directly. The getResource() of this class would go to loadLate() and
    // log the warning this method is meant to avoid.
    quarn::assets::Resource* resource = DefaultResourceProvider::getResource(name);
    if (resource && !resource->isLoaded())
        loadNow(*resource);
    return resource;
}

quarn::assets::Resource* LevelResourceProvider::resourceShownNow(const std::string& name)
{
    const std::vector<quarn::assets::ResourceProvider*>& providers =
        quarn::assets::ResourceManager::instance().getProviders();
    // Walks backwards, so with providers A and B registered in that order, a key both have comes
    // from B.
    for (auto provider = providers.rbegin(); provider != providers.rend(); ++provider) {
        if (!*provider)
            continue;
        const auto* level = dynamic_cast<const LevelResourceProvider*>(*provider);
        // Other kinds of provider have no quiet variant and are asked through their ordinary
        // getResource(). A null result moves on to the next provider.
        if (quarn::assets::Resource* resource = level ? level->getResourceShownNow(name) : (*provider)->getResource(name))
            return resource;
    }
    return nullptr;
}

void LevelResourceProvider::registerFileResource(const std::string& key, const std::string& assetName)
{
    // Throws when the asset cannot be opened, before anything is added, so a failed registration
    // leaves no entry under the key.
    quarn::assets::AssetRefPtr asset = openAsset(assetName);
    quarn::assets::ResourceRefPtr resource = makeFileResource(*asset);
    // The source asset must be set before addResource(), because BakingResourceProvider loads
    // inside that call and skips a resource without one.
    resource->setSourceAsset(asset.get());
    addResource(key, resource.get());
}

void LevelResourceProvider::registerObjectResource(const std::string& key, quarn::core::RefCounted* object)
{
    if (auto* resource = dynamic_cast<quarn::assets::Resource*>(object)) {
        addResource(key, resource);
        return;
    }
    quarn::assets::ResourceRefPtr wrapped(new ObjectResource(object));
    addResource(key, wrapped.get());
}

quarn::assets::AssetRefPtr LevelResourceProvider::openAsset(const std::string& assetName)
{
    try {
        quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(assetName);
        // Thrown inside the try block so that a missing asset is logged with the provider list
        // like any other failure.
        if (!asset)
            throw quarn::io::FileNotFoundException(assetName, QUARN_FILE, __LINE__,
                                                   "quarn::pebblewick::LevelResourceProvider::openAsset");
        // Registered assets may wait a long time before loading, so none is left open;
        // AssetResource::loadImpl() opens it again when needed.
        if (asset->isOpen())
            asset->close();
        return asset;
    } catch (const std::exception& exception) {
        std::ostringstream providers;
        quarn::assets::AssetManager::instance().dumpProviders(providers);
        QUARN_LOG(LOG_ERROR) << exception.what() << "\n" << providers.str() << std::endl;
        // A bare throw passes on the original exception with its own type, so callers can still
        // catch FileNotFoundException.
        throw;
    }
}

void TestingResourceProvider::loadLate(const std::string&, quarn::assets::Resource& resource) const
{
    // No prepare() here: a caller gets loaded data, but a scene's materials may still be waiting
    // for their shaders.
    resource.reload();
}

void TestingResourceProvider::loadNow(quarn::assets::Resource& resource) const { resource.reload(); }

void BakingResourceProvider::addResource(const std::string& name, quarn::assets::Resource* resource)
{
    TestingResourceProvider::addResource(name, resource);
    // Objects without a source asset, such as those wrapped by registerObjectResource(), have
    // nothing to load from and are left as added.
    if (resource && !resource->isLoaded() && resource->getSourceAsset()) {
        resource->reload();
        // Called here directly, since the loadNow() inherited from TestingResourceProvider leaves
        // preparing out.
        resource->prepare();
    }
}

void LazyLoadingResourceProvider::loadLate(const std::string&, quarn::assets::Resource& resource) const
{
    // Loading on first use is expected in this mode, so there is no warning, and prepare() is left
    // to others.
    resource.reload();
}

void LazyLoadingResourceProvider::loadNow(quarn::assets::Resource& resource) const { resource.reload(); }

} // namespace quarn::pebblewick
