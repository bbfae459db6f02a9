/*
 * Runs the operations on one file or directory: the public methods settle the paths, then hand the
 * work to the virtual Impl methods. create and copy see to the target's parent directory first, so
 * their Impl methods need not; remove and rename do not check it.
 */
#include "quarn/io/filesystementry.h"

#include <sched.h>

#include <cerrno>
#include <cstdio>

#include "quarn/core/system/errnotext.h"
#include "quarn/io/directory.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/filepath.h"
#include "quarn/io/ioexception.h"

namespace quarn::io {

FileSystemEntry::FileSystemEntry(const std::string& path) : m_info(FilePath::normalize(path)) {}

FileSystemEntry::~FileSystemEntry() = default;

// function and line name the caller and go into the exception raised when a file stands in the
// directory's place. A bare name such as "a.txt" has an empty parent and needs nothing.
void createParentDirectory(const std::string& path, const char* function, int line)
{
    std::string parent = FilePath::getParent(path);
    if (parent.empty())
        return;
    if (!exists(parent))
        Directory(parent).create();
    else if (!isDirectory(parent))
        throw IOException("A file was used as a target directory!", FilePath::toNative(path), QUARN_FILE, line,
                          function);
}

void FileSystemEntry::create()
{
    createParentDirectory(getPath(), QUARN_FUNCTION, __LINE__);
    std::string native = FilePath::toNative(getPath());
    if (!createImpl(native))
        QUARN_THROW(FileNotWritableException, native);
}

void FileSystemEntry::remove() { removeImpl(FilePath::toNative(getPath())); }

void FileSystemEntry::rename(const std::string& newName) { renameImpl(getPath(), newName); }

void FileSystemEntry::copy(const std::string& targetPath, FileSystemEntry& source)
{
    createParentDirectory(FilePath::normalize(targetPath), QUARN_FUNCTION, __LINE__);
    source.copyImpl(FilePath::normalizeToNative(targetPath));
}

void FileSystemEntry::renameImpl(const std::string& oldPath, const std::string& newName)
{
    std::string from = FilePath::normalize(oldPath);
    // The new name is relative to the old parent, not to the current directory: "a/b.txt" renamed
    // to "c.txt" gives "a/c.txt". On POSIX a file already there is replaced.
    std::string to = FilePath::join(FilePath::getParent(from), FilePath::normalize(newName));
    // Another process (a virus scanner, an indexer) may hold the file for a moment.
    if (std::rename(FilePath::toNative(from).c_str(), FilePath::toNative(to).c_str()) == 0)
        return;
    // Yields the processor once before the only retry.
    sched_yield();
    if (std::rename(FilePath::toNative(from).c_str(), FilePath::toNative(to).c_str()) == 0)
        return;
    QUARN_THROW(quarn::core::Exception,
                "Couldn't rename '" + oldPath + "' to '" + newName + "': " + quarn::system::errnoText(errno));
}

} // namespace quarn::io
