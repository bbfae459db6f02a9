#pragma once

#include <cstdint>

#include "quarn/graphics/pixelformat.h"

namespace quarn::graphics::tga {

// Image types.
enum ImageType : std::uint8_t {
    TYPE_PALETTE = 1,
    TYPE_TRUE_COLOR = 2,
    TYPE_GRAYSCALE = 3,
    TYPE_PALETTE_RLE = 9,
    TYPE_TRUE_COLOR_RLE = 10,
    TYPE_GRAYSCALE_RLE = 11
};

// Image descriptor bits.
constexpr std::uint8_t DESCRIPTOR_RIGHT_TO_LEFT = 0x10;
constexpr std::uint8_t DESCRIPTOR_TOP_TO_BOTTOM = 0x20;
constexpr std::uint8_t DESCRIPTOR_RESERVED = 0xC0;

constexpr unsigned HEADER_SIZE = 18;

// 15- and 16-bit pixels: a little-endian word with blue in bits 0-4, green
// 5-9, red 10-14 and alpha in bit 15.
inline const PixelFormat& format16()
{
    static const PixelFormat format(Channel(Channel::BLUE, 5, Channel::TYPE_UNSIGNED),
                                    Channel(Channel::GREEN, 5, Channel::TYPE_UNSIGNED),
                                    Channel(Channel::RED, 5, Channel::TYPE_UNSIGNED),
                                    Channel(Channel::ALPHA, 1, Channel::TYPE_UNSIGNED),
                                    PixelFormat::BYTE_ORDER_LSB_FIRST);
    return format;
}

} // namespace quarn::graphics::tga
