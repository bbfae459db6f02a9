#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "quarn/assets/asset.h"
#include "quarn/assets/assetbuilder.h"
#include "quarn/assets/assetmanifest.h"
#include "quarn/assets/providers/assetprovidercomposite.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/assets/providers/dummyassetprovider.h"

namespace quarn::assets {

// The process-wide entry for every asset the system reads: finds names in its
// providers, opens them, lets builders replace them by derived assets and
// records them in the manifest.
//
// Names from data are served only as relative paths without "..": the
// providers first, then, as a last resort, a file below the root directory.
// Nothing is mounted on behalf of a request.
class AssetManager
{
public:
    enum OpenMode
    {
        OPENMODE_BINARY = 0,
        OPENMODE_TEXT = 1
    };

    static const AssetManager& instance();
    static AssetManager& instanceMutable();
    // Emergency shutdown: drops every provider and forgets the builders
    // without destroying them.
    static void dropAllProviders();

    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    AssetProviderComposite& getProviderComposite();
    void registerProvider(const AssetProviderRefPtr& provider);
    void unregisterProvider(const AssetProvider* provider);
    void unregisterAllProviders();
    void registerDirectory(const std::string& directory);
    void setUniqueNameCheckEnabled(bool enabled);

    // An open asset recorded in the manifest, or null. Absolute and climbing
    // names are refused with an error in the log.
    AssetRefPtr openAsset(const std::string& name, std::uint64_t group = 0, OpenMode mode = OPENMODE_BINARY);
    // The same without asking the builders: the source as it is, for readers
    // of the source format itself (a Maya scene reading its references).
    AssetRefPtr openSourceAsset(const std::string& name, OpenMode mode = OPENMODE_BINARY);
    // For paths the program makes itself (settings, profiles, tools): the
    // providers first, else the file on disk, not yet opened, with a warning.
    AssetRefPtr openFile(const std::string& path);
    // The path of the one file matching the name or wildcard pattern; empty
    // when none does, an exception when several do.
    std::string findFile(const std::string& name);
    // The asset, opened again, when its file changed since it was described.
    AssetRefPtr openModifiedAsset(const std::string& name);
    AssetRefPtr createAsset(const std::string& path);

    // Directory in which names that no provider knows are looked up as a last
    // resort; the working directory by default.
    void setRootDirectory(const std::string& directory);
    const std::string& getRootDirectory() const { return m_rootDirectory; }

    void addAssetBuilder(AssetBuilder* builder);
    void deleteAssetBuilders();
    // In the order they were added, which is the order they are asked in.
    const std::vector<std::unique_ptr<AssetBuilder>>& getAssetBuilders() const { return m_builders; }

    void dumpProviders(std::ostream& out) const;

    const AssetManifest& getManifest() const { return m_manifest; }
    AssetManifest& getManifest() { return m_manifest; }

private:
    AssetManager();
    ~AssetManager();
    friend struct std::default_delete<AssetManager>;

    AssetProviderComposite* findComposite(std::uint64_t group) const;
    AssetRefPtr searchProviders(const std::string& name, std::uint64_t group);
    AssetRefPtr findBelowRoot(const std::string& name);
    AssetRefPtr openAndBuild(AssetRefPtr asset, const std::string& name, int mode, bool build = true);

    AssetManifest m_manifest;
    std::vector<std::unique_ptr<AssetBuilder>> m_builders;
    std::map<std::uint64_t, AssetProviderCompositeRefPtr> m_groups;
    DirectoryProviderRefPtr m_root;
    std::string m_rootDirectory = ".";
    std::set<std::string> m_warnedDirectories;
    providers::DummyAssetProviderRefPtr m_bypass;
};

} // namespace quarn::assets
