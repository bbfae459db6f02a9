#pragma once

#include <string>
#include <vector>

#include "quarn/io/filesystementry.h"

namespace quarn::io {

class Directory : public FileSystemEntry
{
public:
    using FileSystemEntry::FileSystemEntry;

    static void createDirectory(const std::string& path);

    // Appends one stale record per entry, "." and ".." left out, in the
    // system's order; a directory that does not exist adds nothing.
    void listEntries(std::vector<FileInfo>& list) const;
    // Finds name in this directory, falling back to a case-insensitive match
    // unless exactOnly is set.
    bool findEntry(const std::string& name, FileInfo* info, bool exactOnly) const;

protected:
    bool createImpl(const std::string& nativePath) override;
    // Deletes every file below, never following symbolic links; the
    // directories themselves stay.
    void removeImpl(const std::string& nativePath) override;
    void copyImpl(const std::string& nativeTarget) override;
};

} // namespace quarn::io
