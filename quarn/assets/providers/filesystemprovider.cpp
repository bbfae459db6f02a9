/*
 * The first search walks the tree below the root and enters each file's description under its full
 * path and every shorter tail of it. Later searches are answered from those keys without another
 * walk. createAsset() works without the scan: it makes the file if needed and enters it under its
 * name, so the asset can be found although the tree was read earlier.
 */
#include "quarn/assets/providers/filesystemprovider.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "quarn/assets/assetname.h"
#include "quarn/assets/providers/duplicatefilenameexception.h"
#include "quarn/core/logger.h"
#include "quarn/io/directory.h"
#include "quarn/io/file.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/fileinfo.h"
#include "quarn/io/filepath.h"
#include "quarn/io/ioexception.h"

namespace quarn::assets::providers {

namespace {

// The error_code overload does not throw; a path whose status cannot be read counts as no link.
bool isSymbolicLink(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_symlink(quarn::io::FilePath::toNative(path), error);
}

} // namespace

FileSystemProvider::FileSystemProvider() : FileSystemProvider("assets/scripts") {}

// The root is normalized once so that createAsset() can compare it with normalized paths character
// by character.
FileSystemProvider::FileSystemProvider(const std::string& root) : m_root(quarn::io::FilePath::normalize(root)) {}

AssetRefPtr FileSystemProvider::findAsset(const std::string& name, bool exactCase)
{
    scanOnce();
    AssetDescription* description = lookUp(name, exactCase);
    return description ? AssetRefPtr(new Asset(this, description)) : nullptr;
}

void FileSystemProvider::query(const AssetQuery& query, AssetDescriptionList& list)
{
    scanOnce();
    DefaultAssetProvider::query(query, list);
}

AssetRefPtr FileSystemProvider::createAsset(const std::string& path)
{
    // Besides having nothing to be below, an empty root would make the back() calls further down
    // undefined.
    if (m_root.empty())
        return nullptr;
    std::string normalized = quarn::io::FilePath::normalize(path);
    // With root "assets/scripts", 14 characters long, "assets/scripts/a.lua" has a slash at index
    // 14 and leaves "a.lua", while "assets/scripts2/a.lua" has a '2' there and is refused.
    bool below = normalized.size() > m_root.size() && normalized.starts_with(m_root) &&
                 (m_root.back() == '/' || normalized[m_root.size()] == '/');
    if (!below || !isServableName(normalized.substr(m_root.size() + (m_root.back() == '/' ? 0 : 1))))
        return nullptr;
    // A file already there is kept: the asset builder moves a finished
    // target into place before asking for its asset.
    if (!quarn::io::exists(normalized))
        quarn::io::File::createFile(normalized);
    AssetDescription* description = getDescription(normalized);
    addKey(description->getName(), description);
    return AssetRefPtr(new Asset(this, description));
}

void FileSystemProvider::checkYourself()
{
    // A missing root is an exception here, whereas DirectoryProvider only logs one.
    if (!quarn::io::exists(m_root))
        QUARN_THROW(quarn::io::IOException, "Path '" + m_root + "' does not exist!", std::string());
}

void FileSystemProvider::createAssetDescriptionForFullPathAndLeaf(const std::string& path,
                                                                  AssetDescription* description)
{
    if (!description)
        description = getDescription(path);
    std::string rest = path;
    std::string leaf = quarn::io::FilePath::getFilename(rest);
    // "a/b/c.lua" is entered as "a/b/c.lua" and "b/c.lua"; the loop ends at "c.lua", which is
    // handled apart because only bare names are checked for duplicates.
    while (rest != leaf) {
        addKey(rest, description);
        std::string shorter = quarn::io::FilePath::removeFirstComponent(rest);
        // A path that cannot be shortened further would otherwise loop forever.
        if (shorter == rest)
            break;
        rest = shorter;
        leaf = quarn::io::FilePath::getFilename(rest);
    }
    AssetDescription* present = findKey(leaf);
    if (!present) {
        addKey(leaf, description);
        return;
    }
    // Comparing paths as well as pointers keeps a second description of the same file from
    // counting as a clash. With the check off, the first file keeps the bare name and the later
    // one stays reachable by its longer keys.
    if (present != description && m_checkDuplicates && present->getPath() != description->getPath())
        QUARN_THROW(quarn::assets::DuplicateFilenameException, present->getPath(), description->getPath());
}

void FileSystemProvider::scanOnce()
{
    if (m_scanned)
        return;
    // Marked first: a scan that failed is not repeated on every search.
    m_scanned = true;
    scanDirectory(m_root, 0);
}

void FileSystemProvider::scanDirectory(const std::string& directory, int depth)
{
    // The root has depth 0, so directories at depth 32 are still read and those at 33 are not.
    if (depth > MAX_SCAN_DEPTH) {
        QUARN_LOG(LOG_WARNING) << "Directory '" << directory << "' is nested more than " << MAX_SCAN_DEPTH
                               << " levels deep; it is not scanned" << std::endl;
        return;
    }
    std::vector<quarn::io::FileInfo> entries;
    quarn::io::Directory(directory).listEntries(entries);
    for (quarn::io::FileInfo& entry : entries) {
        if (quarn::io::FilePath::getFilename(entry.path).starts_with("."))
            continue;
        try {
            if (!quarn::io::exists(entry.path)) {
                QUARN_LOG(LOG_WARNING) << "Skipping '" << entry.path << "': it does not exist" << std::endl;
                continue;
            }
            entry.refresh();
            if (entry.isDirectory) {
                // A link to a directory could lead back up the tree; links are
                // served as files only.
                if (!isSymbolicLink(entry.path))
                    scanDirectory(entry.path, depth + 1);
            } else {
                createAssetDescriptionForFullPathAndLeaf(entry.path, nullptr);
            }
        } catch (const quarn::io::IOException& e) {
            // A DuplicateFilenameException is no IOException: it passes this handler, ends the
            // whole scan and reaches whoever searched first.
            QUARN_LOG(LOG_WARNING) << e.what() << std::endl;
        }
    }
}

} // namespace quarn::assets::providers
