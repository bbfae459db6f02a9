/*
 * Collects an entry for each asset recorded and turns the list into a text manifest or a directory
 * of copies. Entries are appended unchecked; duplicates and conflicts are settled when
 * getAssetPathMap folds them into one source per path, which dump and dumpToFile go through.
 * copyFiles and countFiles read the raw entries instead, so they also take in recorded assets that
 * the map drops for having served as sources, and countFiles can exceed the number of lines
 * dumped. Files are written under a ".tmp" name and then renamed.
 */
#include "quarn/assets/assetmanifest.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/file.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/fileinfo.h"
#include "quarn/io/filepath.h"
#include "quarn/io/ioexception.h"

namespace quarn::assets {

namespace {

using PathSet = std::set<std::string, quarn::io::PathLess>;

// Release file systems and tools of the time cut names beyond 31 characters.
void checkLength(const AssetDescription& description)
{
    // Only the last path component counts: a name of 31 characters passes however deep its
    // directory, one of 32 is reported. The entry is kept either way.
    std::string name = quarn::io::FilePath::getFilename(quarn::io::FilePath::normalize(description.getPath()));
    if (name.size() > 31)
        QUARN_LOG(LOG_WARNING) << description.getPath() << " is longer than 31 characters" << std::endl;
}

// Removes the temporary file when the rename fails, so no stray ".tmp" stays behind, and names the
// target rather than the temporary file in the error.
void renameIntoPlace(const std::string& temporary, const std::string& target)
{
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        quarn::io::FileWriteException error(QUARN_SOURCE_POSITION);
        error.setFileName(target);
        throw error;
    }
}

} // namespace

void AssetManifest::record(const AssetDescription& description) { m_entries.push_back({description, {}}); }

void AssetManifest::recordBuilt(const AssetDescription& source, const AssetDescription& built)
{
    m_entries.push_back({built, source});
}

void AssetManifest::logEventsForFiles(const std::string& pathPattern)
{
    std::vector<quarn::io::FileInfo> files;
    quarn::io::listMatching(pathPattern, files);
    for (quarn::io::FileInfo& file : files) {
        // Matching directories are passed over. For the rest the path serves as both name and
        // path, and no source is set.
        if (quarn::io::exists(file.path) && quarn::io::isDirectory(file.path))
            continue;
        AssetDescription description;
        description.setName(file.path);
        description.setPath(file.path);
        record(description);
    }
}

void AssetManifest::dump(std::ostream& out) const
{
    for (const auto& [asset, source] : getAssetPathMap(*this)) {
        out << asset;
        if (!source.empty())
            out << ':' << source;
        out << '\n';
    }
}

void AssetManifest::dumpToFile(const std::string& filePath) const
{
    std::string target = quarn::io::FilePath::joinConfined(std::string(), filePath);
    // Built before anything is written: a manifest with conflicting sources
    // leaves the old file as it was.
    std::ostringstream text;
    dump(text);
    std::string temporary = quarn::io::FilePath::toNative(target + ".tmp");
    {
        std::ofstream out(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
        out << text.str();
        // Closing flushes the buffer, so a write that fails only then, as on a full disk, still
        // shows in the stream state tested next. The rename has to wait for this.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            QUARN_THROW(quarn::io::FileNotWritableException, quarn::io::FilePath::toNative(target));
        }
    }
    renameIntoPlace(temporary, quarn::io::FilePath::toNative(target));
}

void AssetManifest::copyFiles(const std::string& targetDirectory) const
{
    std::string target = quarn::io::FilePath::joinConfined(std::string(), targetDirectory);
    QUARN_LOG(LOG_INFO) << "Copying assets to " << targetDirectory << std::endl;
    // A set, so an asset recorded ten times is copied and counted once.
    PathSet paths;
    for (const Entry& entry : m_entries)
        paths.insert(entry.asset.getPath());
    std::uint32_t files = 0;
    std::uint32_t bytes = 0;
    for (const std::string& path : paths) {
        std::string destination;
        // A path that would leave the target is logged and skipped, while a failed rename throws
        // and ends the whole copy.
        try {
            destination = quarn::io::FilePath::joinConfined(target, path);
        } catch (const quarn::io::IOException&) {
            QUARN_LOG(LOG_ERROR) << "Not copying '" << path << "': only relative paths without '..' are copied"
                                 << std::endl;
            continue;
        }
        // Copied beside the destination and renamed, so an interrupted copy
        // never passes for the file.
        quarn::io::File source(path);
        quarn::io::FileSystemEntry::copy(destination + ".tmp", source);
        renameIntoPlace(quarn::io::FilePath::toNative(destination + ".tmp"), quarn::io::FilePath::toNative(destination));
        bytes += quarn::io::getFilesize(path);
        ++files;
    }
    // Integer division rounds down: 2560 bytes are reported as 2k.
    QUARN_LOG(LOG_INFO) << "Copied " << files << " files (" << bytes / 1024 << "k)" << std::endl;
}

std::size_t AssetManifest::countFiles() const
{
    PathSet paths;
    for (const Entry& entry : m_entries)
        paths.insert(entry.asset.getPath());
    return paths.size();
}

AssetPathMap getAssetPathMap(const AssetManifest& manifest)
{
    AssetPathMap map;
    for (const AssetManifest::Entry& entry : manifest.getEntries()) {
        checkLength(entry.source);
        checkLength(entry.asset);
        const std::string& source = entry.source.getPath();
        // emplace leaves an existing entry alone. Recording a, then a built from b, stores an
        // empty source first and fills in b on the second entry; a later plain record of a changes
        // nothing, and a source c throws.
        auto [stored, inserted] = map.emplace(entry.asset.getPath(), source);
        if (inserted || source.empty())
            continue;
        if (stored->second.empty())
            stored->second = source;
        else if (stored->second != source)
            QUARN_THROW(quarn::core::Exception,
                        "Multiple sources for the same asset: " + source + " and " + stored->second);
    }
    // Sources are dropped in a second pass, as one may be recorded before or after what was built
    // from it. With a built from b and b built from c, only a remains, with source b.
    PathSet sources;
    for (const auto& [asset, source] : map)
        sources.insert(source);
    for (const std::string& source : sources)
        map.erase(source);
    return map;
}

} // namespace quarn::assets
