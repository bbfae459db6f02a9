#pragma once

#include <memory>
#include <string>

#include "apps/pebblewick/kernel/component.h"
#include "quarn/assets/providers/assetprovidercomposite.h"

namespace quarn::assets {
class ResourceProvider;
}

namespace quarn::pebblewick::kernel {

// Makes the game's files reachable by name: mounts the asset folders and
// archives, installs the builders that turn source files into cached built
// ones, registers the game's resource provider and runs the preloader.
class AssetsComponent : public Component
{
public:
    AssetsComponent();
    ~AssetsComponent() override;

    static AssetsComponent* instance();

    bool initImpl(Kernel& kernel) override;
    void shutdownImpl(Kernel& kernel) override;

    // Resources load on first use rather than ahead of time: development runs
    // that neither bake, test, preload nor run as retail.
    bool isLazyLoading() const { return m_lazyLoading; }
    quarn::assets::ResourceProvider* getGlobalResourceProvider() const { return m_globalResourceProvider.get(); }

    // The provider that fits the run, owned by the caller.
    static quarn::assets::ResourceProvider* createResourceProvider(const AssetsComponent& component);
    // The script folder, the game's level folder and the asset folders there are.
    static quarn::assets::AssetProviderCompositeRefPtr createGameProvider(const std::string& gameName);
    // Calls "preload" of "preloader.lua" with the provider.
    static void runPreloaderScript(quarn::assets::ResourceProvider* provider);

private:
    void installBuilders(bool baking);
    // Scripts get the user data folder and the limits the settings give.
    void applyScriptLimits();
    void placeBuilderCaches(bool baking);

    bool m_lazyLoading = false;
    std::unique_ptr<quarn::assets::ResourceProvider> m_globalResourceProvider;
};

} // namespace quarn::pebblewick::kernel
