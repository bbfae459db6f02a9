#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "quarn/assets/assetdescription.h"
#include "quarn/io/textutil.h"

namespace quarn::assets {

// Every asset handed out during a run, with the source it was built from;
// written after a run as the list of files a release needs.
class AssetManifest
{
public:
    struct Entry
    {
        AssetDescription asset;
        // All empty when the asset was not built.
        AssetDescription source;
    };

    void record(const AssetDescription& description);
    void recordBuilt(const AssetDescription& source, const AssetDescription& built);
    // Records every file whose path matches the pattern, under its path.
    void logEventsForFiles(const std::string& pathPattern);

    // One line per listed asset: its path, and ":" with the source path when
    // it was built. Throws on an asset with two different sources.
    void dump(std::ostream& out) const;
    // The file path must be relative without ".."; written to a temporary
    // file first and renamed into place.
    void dumpToFile(const std::string& filePath) const;
    // Copies every recorded asset below the target directory under its own
    // relative path; neither may be absolute or climb out with "..".
    void copyFiles(const std::string& targetDirectory) const;
    // Distinct asset paths recorded.
    std::size_t countFiles() const;

    const std::vector<Entry>& getEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// Asset path to source path (empty when not built), in path order; a path
// that served as a source is not listed as an asset of its own.
using AssetPathMap = std::map<std::string, std::string, quarn::io::PathLess>;

AssetPathMap getAssetPathMap(const AssetManifest& manifest);

} // namespace quarn::assets
