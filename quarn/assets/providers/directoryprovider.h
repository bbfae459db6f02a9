#pragma once

#include <string>

#include "quarn/assets/providers/defaultfileassetprovider.h"
#include "quarn/io/directory.h"

namespace quarn::assets {

// Every file of one directory, addressed by its path relative to it. The disk
// is read on every search, so a directory made later is picked up.
class DirectoryProvider : public providers::DefaultFileAssetProvider
{
public:
    explicit DirectoryProvider(const std::string& directory);

    // Names that are absolute or climb out with ".." are never served.
    AssetRefPtr findAsset(const std::string& name, bool exactCase) override;
    void query(const AssetQuery& query, AssetDescriptionList& list) override;
    // A file below the directory that is already there, as the asset
    // builder leaves a finished target; null for any other path.
    AssetRefPtr createAsset(const std::string& path) override;
    void checkYourself() override;
    std::string name() const override { return m_directory.getPath(); }
    // True for itself and for another directory provider on an equal path.
    bool contains(const AssetProvider& other) const override;

    const std::string& getDirectoryPath() const { return m_directory.getPath(); }

private:
    bool checkExists();

    quarn::io::Directory m_directory;
    bool m_exists = false;
    bool m_warned = false;
};

using DirectoryProviderRefPtr = quarn::core::RefPtr<DirectoryProvider>;

} // namespace quarn::assets
