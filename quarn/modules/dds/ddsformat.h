/*
 * Defines the DDS header as a struct whose memory layout mirrors the file word for word, together
 * with its flag values. The defaults describe an empty but well-formed header, so a writer sets
 * only what applies and then calls encode. Because decode and encode walk the struct as an array,
 * field order and field size are part of the format.
 */
#pragma once

#include <cstdint>

namespace quarn::dds {

// The 128-byte file header (the magic and the DirectDraw surface description),
// all fields 32-bit, least significant byte first.
struct DDSHeader
{
    static constexpr std::uint32_t SIZE = 128;
    static constexpr std::uint32_t MAGIC = 0x20534444;  // "DDS "

    enum Flag : std::uint32_t {
        FLAG_CAPS = 0x1,
        FLAG_HEIGHT = 0x2,
        FLAG_WIDTH = 0x4,
        FLAG_PIXEL_FORMAT = 0x1000,
        FLAG_MIPMAP_COUNT = 0x20000,
        FLAG_LINEAR_SIZE = 0x80000,
        FLAG_DEPTH = 0x800000
    };
    enum PixelFlag : std::uint32_t {
        PIXEL_ALPHA_PIXELS = 0x1,
        PIXEL_ALPHA = 0x2,
        PIXEL_FOURCC = 0x4,
        PIXEL_RGB = 0x40,
        PIXEL_COMPRESSED = 0x80,
        PIXEL_LUMINANCE = 0x20000
    };
    enum Caps : std::uint32_t { CAPS_COMPLEX = 0x8, CAPS_TEXTURE = 0x1000, CAPS_MIPMAP = 0x400000 };
    enum Caps2 : std::uint32_t { CAPS2_CUBE_MAP = 0x200, CAPS2_ALL_FACES = 0xFE00 };

    std::uint32_t magic = MAGIC;
    // Counts the header without the magic: 128 - 4 = 124.
    std::uint32_t size = 124;
    std::uint32_t flags = 0;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::uint32_t pitchOrLinearSize = 0;
    std::uint32_t depth = 0;
    std::uint32_t mipmapCount = 0;
    std::uint32_t reserved1[11] = {};
    // Covers the eight words from this field through alphaMask.
    std::uint32_t pixelFormatSize = 32;
    std::uint32_t pixelFlags = 0;
    std::uint32_t fourCC = 0;
    std::uint32_t rgbBitCount = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;
    std::uint32_t caps = 0;
    std::uint32_t caps2 = 0;
    std::uint32_t caps3 = 0;
    std::uint32_t caps4 = 0;
    std::uint32_t reserved2 = 0;

    // Being constexpr, it can serve as a case label. The array reference takes four characters
    // plus the terminator, and "DXT1" gives 0x31545844.
    static constexpr std::uint32_t fourCCOf(const char (&code)[5])
    {
        return std::uint32_t(std::uint8_t(code[0])) | (std::uint32_t(std::uint8_t(code[1])) << 8) |
               (std::uint32_t(std::uint8_t(code[2])) << 16) | (std::uint32_t(std::uint8_t(code[3])) << 24);
    }

    // From and to the file's 128 bytes.
    void decode(const std::uint8_t* bytes);
    void encode(std::uint8_t* bytes) const;
};

static_assert(sizeof(DDSHeader) == DDSHeader::SIZE, "the header is 32 words");

} // namespace quarn::dds
