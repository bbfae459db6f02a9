#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "quarn/assets/providers/defaultassetprovider.h"
#include "quarn/io/archive.h"

namespace quarn::assets::providers {

// Serves the records of one archive file. Records are read-only; the decoded
// data of a record is shared by its open assets and dropped when the last
// of them closes.
class ArchiveProvider : public DefaultAssetProvider
{
public:
    ArchiveProvider() = default;
    ~ArchiveProvider() override;

    // Takes the archive over and reads its records from the file at the path.
    void openArchive(quarn::io::Archive* archive, const std::string& path);
    const quarn::io::Archive* getArchive() const { return m_archive.get(); }

    AssetRefPtr findAsset(const std::string& name, bool exactCase) override;
    std::streambuf* openAsset(Asset& asset, std::ios::openmode mode) override;
    void closeAsset(Asset& asset) override;
    bool checkIfModified(Asset&) override { return false; }
    std::string name() const override { return "ArchiveProvider"; }
    void query(const AssetQuery& query, AssetDescriptionList& list) override;
    void updateDescription(AssetDescription& description) override;

private:
    std::unique_ptr<quarn::io::Archive> m_archive;
    std::ifstream m_file;
    std::vector<int> m_openCounts;
};

using ArchiveProviderRefPtr = quarn::core::RefPtr<ArchiveProvider>;

} // namespace quarn::assets::providers
