/*
 * Lookups and queries read the directory anew each time and make descriptions from the paths found
 * there. Both first pass checkExists(), which remembers a directory once seen. createAsset() cuts
 * the directory off a path and hands the rest to findAsset(), so created targets and searched
 * names meet the same name check.
 */
#include "quarn/assets/providers/directoryprovider.h"

#include <exception>
#include <vector>

#include "quarn/assets/assetname.h"
#include "quarn/assets/assetquery.h"
#include "quarn/core/logger.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/fileinfo.h"
#include "quarn/io/filepath.h"

namespace quarn::assets {

DirectoryProvider::DirectoryProvider(const std::string& directory) : m_directory(directory) {}

AssetRefPtr DirectoryProvider::findAsset(const std::string& name, bool exactCase)
{
    if (!checkExists() || !isServableName(name))
        return nullptr;
    quarn::io::FileInfo entry;
    if (!m_directory.findEntry(name, &entry, exactCase))
        return nullptr;
    // The description is built from the path that findEntry() filled in, not from the requested
    // name.
    return AssetRefPtr(new Asset(this, getDescription(entry.path)));
}

void DirectoryProvider::query(const AssetQuery& query, AssetDescriptionList& list)
{
    if (!checkExists())
        return;
    std::vector<quarn::io::FileInfo> entries;
    m_directory.listEntries(entries);
    for (quarn::io::FileInfo& entry : entries) {
        if (quarn::io::FilePath::getFilename(entry.path).starts_with("."))
            continue;
        // The handler sits inside the loop, so an entry that throws is logged and the remaining
        // ones are still matched.
        try {
            entry.refresh();
            if (entry.isDirectory)
                continue;
            const AssetDescription* description = getDescription(entry.path);
            if (query.match(*description))
                list.push_back(description);
        } catch (const std::exception& e) {
            QUARN_LOG(LOG_WARNING) << e.what() << std::endl;
        }
    }
}

AssetRefPtr DirectoryProvider::createAsset(const std::string& path)
{
    const std::string directory = quarn::io::FilePath::normalize(getDirectoryPath());
    const std::string file = quarn::io::FilePath::normalize(path);
    std::string name;
    // For directory "data/ui", "data/ui/a.png" has its slash at index 7 and becomes "a.png", while
    // "data/uix/a.png" has an 'x' there and leaves the name empty, which gives null below. An
    // empty directory or "." takes the whole path as the name.
    if (directory.empty() || directory == ".")
        name = file;
    else if (file.size() > directory.size() && file.starts_with(directory) &&
             (directory.back() == '/' || file[directory.size()] == '/'))
        name = file.substr(directory.size() + (directory.back() == '/' ? 0 : 1));
    if (name.empty() || !isServableName(name) || !quarn::io::exists(file))
        return nullptr;
    return findAsset(name, true);
}

void DirectoryProvider::checkYourself()
{
    if (!quarn::io::exists(getDirectoryPath()))
        QUARN_LOG(LOG_WARNING) << "Directory '" << getDirectoryPath() << "' does not exist!" << std::endl;
    if (quarn::io::FilePath::isAbsolute(getDirectoryPath()))
        QUARN_LOG(LOG_WARNING) << "Directory '" << getDirectoryPath() << "' has an absolute path!" << std::endl;
}

bool DirectoryProvider::contains(const AssetProvider& other) const
{
    if (&other == this)
        return true;
    const auto* directory = dynamic_cast<const DirectoryProvider*>(&other);
    return directory && directory->getDirectoryPath() == getDirectoryPath();
}

bool DirectoryProvider::checkExists()
{
    if (m_exists)
        return true;
    // Only success is remembered: a missing directory is tested again on the next search, while
    // m_warned keeps the log to one message. An empty path stands for the current directory.
    m_exists = quarn::io::exists(getDirectoryPath().empty() ? std::string(".") : getDirectoryPath());
    if (!m_exists && !m_warned) {
        QUARN_LOG(LOG_WARNING) << "Directory doesn't exist: " << getDirectoryPath() << std::endl;
        m_warned = true;
    }
    return m_exists;
}

} // namespace quarn::assets
