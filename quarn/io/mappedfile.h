#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quarn::io {

// A whole file mapped read-only into memory, for reading a large file where
// it lies: its pages come from the page cache instead of being copied into
// fresh memory, which is faulted in page by page.
class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the file at the native path; false, leaving nothing mapped, when
    // it cannot be opened or mapped (an empty file included).
    bool open(const std::string& path);
    void close();

    // Empty while nothing is mapped.
    std::string_view bytes() const { return {m_data, m_size}; }

private:
    const char* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace quarn::io
