#pragma once

#include <string>

#include "quarn/assets/asset.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/core/refcounted.h"

namespace quarn::pebblewick {

// The game's resources by dotted key ("textures.menu.", "sounds."), filled
// by a level's preloader script and loaded before the level starts. A
// resource asked for before it was loaded is loaded then, with a warning:
// in play that costs a frame.
class LevelResourceProvider : public quarn::assets::providers::DefaultResourceProvider
{
public:
    quarn::assets::Resource* getResource(const std::string& name) const override;

    // The resource that fits the asset's extension, under the key: music for
    // "ogg", a script for "lua" and "lub", a texture for "dds", "jpg", "png"
    // and "tga", else a resource of whatever the asset's loader makes.
    void registerFileResource(const std::string& key, const std::string& assetName);
    // A resource goes in as it is; any other object in an ObjectResource.
    void registerObjectResource(const std::string& key, quarn::core::RefCounted* object);

    // The named asset, closed; FileNotFoundException when no provider has it.
    // Failures are logged with the list of asset providers.
    static quarn::assets::AssetRefPtr openAsset(const std::string& assetName);

    // The resource under the key, loaded now if it is not yet, without the
    // warning: the logo and loading screens show their pictures while the
    // loading passes run, so no pass can have loaded those before.
    quarn::assets::Resource* getResourceShownNow(const std::string& name) const;
    // The same over the resource manager's providers, the last registered
    // first as the manager looks; null when none has the key.
    static quarn::assets::Resource* resourceShownNow(const std::string& name);

protected:
    // A resource asked for that is not loaded yet.
    virtual void loadLate(const std::string& name, quarn::assets::Resource& resource) const;
    // Loads a resource that was asked for; no warning.
    virtual void loadNow(quarn::assets::Resource& resource) const;
};

// Level tests load what they ask for quietly and leave preparing to the level.
class TestingResourceProvider : public LevelResourceProvider
{
protected:
    void loadLate(const std::string& name, quarn::assets::Resource& resource) const override;
    void loadNow(quarn::assets::Resource& resource) const override;
};

// Baking loads every resource as soon as it is added, so the baker sees
// each one ready.
class BakingResourceProvider : public TestingResourceProvider
{
public:
    void addResource(const std::string& name, quarn::assets::Resource* resource) override;
};

// Development runs load resources on first use instead of ahead of time.
class LazyLoadingResourceProvider : public LevelResourceProvider
{
protected:
    void loadLate(const std::string& name, quarn::assets::Resource& resource) const override;
    void loadNow(quarn::assets::Resource& resource) const override;
};

} // namespace quarn::pebblewick
