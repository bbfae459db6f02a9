/*
 * Lists, searches, creates, empties and copies directories on a POSIX system. Listing and the
 * case-insensitive search share forEachName, which walks the raw names and lets a callback pick
 * from them. Emptying and copying first collect a full listing, then handle each entry by its
 * kind, going down into subdirectories. Listed entries are stale, so they are refreshed before
 * their kind is read.
 */
#include "quarn/io/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/posix/systemexception.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/file.h"
#include "quarn/io/filepath.h"

namespace quarn::io {

namespace {

// Lets unique_ptr close the handle on every way out of forEachName, including an exception thrown
// by the callback.
struct DirCloser
{
    void operator()(DIR* dir) const { closedir(dir); }
};

// Calls visit with each entry name except "." and ".."; false when the directory does not exist.
template <class Visit>
bool forEachName(const std::string& path, Visit visit)
{
    // opendir rejects an empty path, so it is taken as the current directory.
    std::string native = FilePath::toNative(path.empty() ? std::string(".") : path);
    std::unique_ptr<DIR, DirCloser> dir(opendir(native.c_str()));
    if (!dir) {
        // A path that names something other than a directory also counts as not existing; other
        // errors, such as denied access, throw.
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        QUARN_THROW(quarn::posix::SystemException, "opendir() failed for directory " + native);
    }
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is reset on each round because the callback may have changed it.
        errno = 0;
        dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw std::runtime_error("Error reading directory: " + native);
            return true;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            visit(std::string(entry->d_name));
    }
}

std::string upper(std::string text)
{
    // The cast matters: toupper is undefined for negative values, which bytes above 127 are where
    // char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isSymbolicLink(const std::string& path)
{
    struct stat status;
    // lstat looks at the link itself, where stat would report on its target.
    return lstat(FilePath::toNative(path).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace

void Directory::createDirectory(const std::string& path)
{
    std::string native = FilePath::normalizeToNative(path);
    // Makes one level only: a missing parent or an existing entry of that name makes mkdir fail.
    // The process's umask narrows the mode.
    if (mkdir(native.c_str(), 0777) != 0)
        QUARN_THROW(quarn::core::Exception, "Couldn't create directory " + native);
}

void Directory::listEntries(std::vector<FileInfo>& list) const
{
    forEachName(getPath(), [&](const std::string& name) {
        list.emplace_back(FilePath::join(getPath(), FilePath::normalize(name)));
    });
}

bool Directory::findEntry(const std::string& name, FileInfo* info, bool exactOnly) const
{
    std::string target = FilePath::join(getPath(), FilePath::normalize(name));
    if (exists(target)) {
        if (info)
            *info = FileInfo(target);
        return true;
    }
    if (exactOnly)
        return false;
    // File systems here tell case apart; data written on others may not.
    std::string wanted = upper(name);
    std::string found;
    forEachName(getPath(), [&](const std::string& entry) {
        // If several names differ only in case, the first in the system's order wins.
        if (found.empty() && upper(entry) == wanted)
            found = entry;
    });
    if (found.empty())
        return false;
    QUARN_LOG(LOG_WARNING) << "Incorrect case of filename '" << name << "'!" << std::endl;
    if (info)
        *info = FileInfo(FilePath::join(getPath(), found));
    return true;
}

bool Directory::createImpl(const std::string& nativePath) { return mkdir(nativePath.c_str(), 0777) == 0; }

void Directory::removeImpl(const std::string& nativePath)
{
    std::vector<FileInfo> entries;
    // The listing is complete before the first deletion, so no directory is changed while it is
    // being read.
    Directory(nativePath).listEntries(entries);
    for (FileInfo& entry : entries) {
        // A link is removed as the link itself: following it could delete
        // files far outside this tree.
        if (isSymbolicLink(entry.path)) {
            File(entry.path).remove();
            continue;
        }
        entry.refresh();
        if (entry.isDirectory)
            Directory(entry.path).remove();
        else
            File(entry.path).remove();
    }
}

void Directory::copyImpl(const std::string& nativeTarget)
{
    std::string target = FilePath::normalize(nativeTarget);
    // An existing target is kept, and the entries are copied into it under their own filenames.
    if (!exists(target))
        createDirectory(target);
    std::vector<FileInfo> entries;
    listEntries(entries);
    for (FileInfo& entry : entries) {
        entry.refresh();
        std::string destination = FilePath::join(target, FilePath::normalize(FilePath::getFilename(entry.path)));
        if (entry.isDirectory) {
            Directory source(entry.path);
            FileSystemEntry::copy(destination, source);
        } else {
            File source(entry.path);
            FileSystemEntry::copy(destination, source);
        }
    }
}

} // namespace quarn::io
