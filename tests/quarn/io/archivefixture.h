/*
 * Builds QuarnArchive files in memory, appending little-endian fields in file order and recording
 * where each entry starts. Tests then use those positions with patchLE to damage single fields.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/core/identifier.h"
#include "quarn/io/crc32.h"

namespace quarn::io::test {

inline void putLE(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Overwrites in place without changing the length; the whole range must already lie inside the
// string.
inline void patchLE(std::string& out, std::size_t at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Lays out a QuarnArchive file: a prefix the archive does not read, the magic,
// the entries with next = entry + 32 + name + stored size, and the trailer.
struct QuarnArchiveFile
{
    struct Entry
    {
        std::string name;
        std::string data;
        const char* codec = "verbatim";
    };

    std::string prefix = "prefix bytes";
    std::vector<Entry> entries;
    std::vector<std::size_t> entryPositions;

    // Refills entryPositions, so they are valid only after a build and describe the latest one.
    std::string build()
    {
        std::string out = prefix;
        std::uint64_t magicPosition = out.size();
        putLE(out, quarn::core::Identifier("quarn").code(), 8);
        entryPositions.clear();
        for (const Entry& entry : entries) {
            std::size_t start = out.size();
            entryPositions.push_back(start);
            // For "first" with "abcdef" at 20, next is 20 + 32 + 5 + 6 = 63.
            putLE(out, start + 32 + entry.name.size() + entry.data.size(), 4);
            putLE(out, 0, 4);
            putLE(out, quarn::core::Identifier(entry.codec).code(), 8);
            // Decoded and stored size are equal because the data is written unencoded, whatever
            // codec is named.
            putLE(out, entry.data.size(), 4);
            putLE(out, entry.data.size(), 4);
            putLE(out, crc32(entry.data.data(), entry.data.size()), 4);
            putLE(out, entry.name.size(), 4);
            out += entry.name;
            out += entry.data;
        }
        putLE(out, magicPosition, 8);
        return out;
    }
};

} // namespace quarn::io::test
