#pragma once

#include <cstddef>
#include <cstdint>

// The glyph bitmap of the built-in font (see scripts/makecourierfont.cpp).
namespace quarn::graphics::courier {

constexpr std::uint32_t BITMAP_WIDTH = 256;
constexpr std::uint32_t BITMAP_HEIGHT = 230;
constexpr std::uint32_t CELL_WIDTH = 12;
constexpr std::uint32_t CELL_HEIGHT = 22;
constexpr std::uint32_t COLUMNS = 21;

// Run-length coded 4-bit alpha values, row by row.
extern const std::uint8_t CODED_BITMAP[];
extern const std::size_t CODED_BITMAP_SIZE;

// The cell of a character code from 32 to 254; codes without a visible glyph
// share the blank cell 0.
constexpr std::uint32_t cellOf(std::int32_t code)
{
    if (code >= 33 && code <= 126)
        return std::uint32_t(code - 32);
    if (code >= 161 && code <= 254)
        return std::uint32_t(code - 161 + 95);
    return 0;
}

} // namespace quarn::graphics::courier
