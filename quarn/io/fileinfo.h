#pragma once

#include <cstdint>
#include <string>

namespace quarn::io {

// One entry of a directory listing; its status is read on demand.
struct FileInfo
{
    FileInfo() = default;
    explicit FileInfo(const std::string& entryPath) : path(entryPath) {}

    // Reads the status when it is stale; a failure leaves it stale.
    void refresh();

    std::string path;
    bool exists = false;
    bool isDirectory = false;
    bool stale = true;
    std::uint64_t modificationTime = 0;
};

} // namespace quarn::io
