/*
 * Caches an entry's status on demand: both queries run before any field changes, so an exception
 * cannot leave it half updated.
 */
#include "quarn/io/fileinfo.h"

#include "quarn/io/fileattributes.h"

namespace quarn::io {

void FileInfo::refresh()
{
    if (!stale)
        return;
    bool directory = io::isDirectory(path);
    std::uint64_t time = getModificationTime(path);
    isDirectory = directory;
    modificationTime = time;
    exists = true;
    stale = false;
}

} // namespace quarn::io
