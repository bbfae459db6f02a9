#pragma once

#include <string>

#include "quarn/assets/providers/defaultfileassetprovider.h"

namespace quarn::assets::providers {

// A whole directory tree, scanned once on the first search. A file is found
// by its name, by any trailing part of its path, or by its full path.
class FileSystemProvider : public DefaultFileAssetProvider
{
public:
    // Deeper directories are left out of the scan with a warning.
    static constexpr int MAX_SCAN_DEPTH = 32;

    FileSystemProvider();
    explicit FileSystemProvider(const std::string& root);

    AssetRefPtr findAsset(const std::string& name, bool exactCase) override;
    void query(const AssetQuery& query, AssetDescriptionList& list) override;
    // Only for a path below the root, which the path cannot climb out of.
    AssetRefPtr createAsset(const std::string& path) override;
    void checkYourself() override;
    std::string name() const override { return m_root; }

    const std::string& getRoot() const { return m_root; }
    // Off: a second file with a known name is left out instead of reported.
    // Switch it before the first search.
    void setCheckDuplicates(bool check) { m_checkDuplicates = check; }
    bool isCheckingDuplicates() const { return m_checkDuplicates; }

    // Enters the description under the path and under every trailing part of it.
    void createAssetDescriptionForFullPathAndLeaf(const std::string& path, AssetDescription* description);

private:
    void scanOnce();
    void scanDirectory(const std::string& directory, int depth);

    std::string m_root;
    bool m_scanned = false;
    bool m_checkDuplicates = true;
};

using FileSystemProviderRefPtr = quarn::core::RefPtr<FileSystemProvider>;

} // namespace quarn::assets::providers
