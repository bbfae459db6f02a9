/*
 * Declares the file kind of file system entry, with static shortcuts that take just a path.
 */
#pragma once

#include <string>

#include "quarn/io/filesystementry.h"

namespace quarn::io {

class File : public FileSystemEntry
{
public:
    using FileSystemEntry::FileSystemEntry;

    // Creates or empties the file like createFile, but answers false where that one throws.
    static bool tryCreateFile(const std::string& path);
    // Creates or truncates the file; FileNotWritableException when it cannot.
    static void createFile(const std::string& path);
    static void removeFile(const std::string& path);

protected:
    bool createImpl(const std::string& nativePath) override;
    void removeImpl(const std::string& nativePath) override;
    void copyImpl(const std::string& nativeTarget) override;
};

} // namespace quarn::io
