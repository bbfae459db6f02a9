#pragma once

#include <string>

#include "quarn/io/fileinfo.h"

namespace quarn::io {

// A file or directory at a path, built for one operation and dropped again.
class FileSystemEntry
{
public:
    explicit FileSystemEntry(const std::string& path);
    virtual ~FileSystemEntry();

    const FileInfo& getInfo() const { return m_info; }
    FileInfo& getInfo() { return m_info; }
    const std::string& getPath() const { return m_info.path; }

    // Creates the entry with its missing parent directories.
    void create();
    void remove();
    void rename(const std::string& newName);
    static void copy(const std::string& targetPath, FileSystemEntry& source);

protected:
    virtual bool createImpl(const std::string& nativePath) = 0;
    virtual void removeImpl(const std::string& nativePath) = 0;
    virtual void renameImpl(const std::string& oldPath, const std::string& newName);
    virtual void copyImpl(const std::string& nativeTarget) = 0;

private:
    FileInfo m_info;
};

// Makes sure the parent directory of path exists, creating it as needed.
void createParentDirectory(const std::string& path, const char* function, int line);

} // namespace quarn::io
