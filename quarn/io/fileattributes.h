#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace quarn::io {

struct FileInfo;

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
// Low 32 bits of the size; 0 for a directory.
std::uint32_t getFilesize(const std::string& path);
std::uint64_t getFilesize64(const std::string& path);
// Seconds since 1970-01-01 00:00 UTC of the last write.
std::uint64_t getModificationTime(const std::string& path);

// Appends every line of the stream and a line feed after each, without NUL,
// carriage return or line feed characters.
void loadTextFileToString(std::istream& stream, std::string& text);
// Lists the parent directory of the wildcard path and keeps the entries (old
// ones included) whose path matches it.
void listMatching(const std::string& wildcardPath, std::vector<FileInfo>& list);

} // namespace quarn::io
