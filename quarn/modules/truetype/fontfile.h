#pragma once

#include <cstdint>
#include <istream>
#include <vector>

namespace quarn::truetype {

// Files above this are not read into memory.
constexpr std::size_t MAX_FONT_FILE_BYTES = std::size_t(64) << 20;

// The whole stream from its position on; empty when it is larger than the bound.
std::vector<std::uint8_t> readFontFile(std::istream& stream);

// A single TrueType or OpenType font whose table directory and every table
// it lists lie inside the data: the rasteriser reads offsets without checks.
bool hasSoundTableDirectory(const std::vector<std::uint8_t>& data);

} // namespace quarn::truetype
