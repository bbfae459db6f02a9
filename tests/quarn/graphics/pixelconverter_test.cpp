/*
 * Checks pixel conversion by comparing the resulting bytes, for single pixels through
 * PixelConverter and for blocks through PixelFormatConverter. The convert helper turns a list of
 * ints into source bytes, asks for a converter for the format pair and returns the target bytes,
 * or a marker when the pair has no converter. Around it stand a table of format pairs, palette
 * lookups and pairs that must be refused. The last test covers Palette itself, whose entries are
 * loaded from one format and can be written out in another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "quarn/graphics/palette.h"
#include "quarn/graphics/pixelconverter.h"
#include "quarn/graphics/pixelformatconverter.h"
#include "quarn/graphics/pixelformatexception.h"

namespace {

using quarn::graphics::Channel;
using quarn::graphics::Palette;
using quarn::graphics::PixelConverter;
using quarn::graphics::PixelFormat;
using quarn::graphics::PixelFormatConverter;
using Values = std::vector<int>;

Channel u(std::int32_t content, std::uint32_t bits)
{
    return Channel(content, bits, Channel::TYPE_UNSIGNED);
}

// Channels are listed from the lowest bit up: blue takes bits 0 to 4, green 5 to 10 and red 11 to
// 15. The low byte comes first in memory, so red 31, green 32 and blue 1 make 0xFC01, stored as
// 0x01, 0xFC.
const PixelFormat RGB565(u(Channel::BLUE, 5), u(Channel::GREEN, 6), u(Channel::RED, 5));
// With the most significant byte first, the channel listed last comes first in memory: {60, 20} is
// luminance 60 with alpha 20.
const PixelFormat LUMINANCE_ALPHA(u(Channel::ALPHA, 8), u(Channel::LUMINANCE, 8), PixelFormat::BYTE_ORDER_MSB_FIRST);
const PixelFormat ALPHA8(u(Channel::ALPHA, 8));
const PixelFormat GRAY16(u(Channel::LUMINANCE, 16));

// Converts exactly one pixel, so the input must hold at least one whole source pixel. The result
// has one value for each byte of a target pixel.
Values convert(const PixelFormat& source, const Values& in, const PixelFormat& target, const Palette* palette = nullptr)
{
    std::vector<std::uint8_t> bytes(in.begin(), in.end());
    // A byte that the converter fails to write stays 0xEE and shows up in the comparison. A buffer
    // of zeros would hide this where 0 is expected, as in the X byte of RGBX8888.
    std::vector<std::uint8_t> out(target.getBytesPerPixel(), 0xEE);
    auto converter = PixelConverter::create(source, target);
    // No byte can be -1, so a row of the table can expect a missing converter without confusing it
    // with a converted pixel.
    if (!converter)
        return Values{-1};
    converter->convertPixel(bytes.data(), out.data(), palette);
    return Values(out.begin(), out.end());
}

struct Case
{
    const char* name;
    // Held by reference, so a format has to outlive the table. The rows use predefined formats and
    // the constants above.
    const PixelFormat& source;
    Values in;
    const PixelFormat& target;
    Values out;
};

TEST(PixelConverterTest, ConvertsBetweenTheChannelShapes)
{
    // Full red, green and blue give a luma of 76, 149 and 29. These add up to 254, yet white must
    // give 255, so fractions must not be cut off channel by channel. In the fit rows the shift
    // depends on the value: 200 needs 8 bits and loses 3 to fit into 5, 100 needs 7 and loses 2,
    // and both become 25. With 50 for green the packed pixel is 0xCE59, stored as 0x59, 0xCE.
    const Case cases[] = {
        {"RGB to BGR swaps bytes", PixelFormat::RGB888, {1, 2, 3}, PixelFormat::BGR888, {3, 2, 1}},
        {"RGBA drops alpha", PixelFormat::RGBA8888, {1, 2, 3, 4}, PixelFormat::RGB888, {1, 2, 3}},
        {"RGB gains opaque alpha", PixelFormat::RGB888, {1, 2, 3}, PixelFormat::RGBA8888, {1, 2, 3, 255}},
        {"RGBA to ARGB", PixelFormat::RGBA8888, {1, 2, 3, 4}, PixelFormat::ARGB8888, {4, 1, 2, 3}},
        {"RGBA to BGRA", PixelFormat::RGBA8888, {1, 2, 3, 4}, PixelFormat::BGRA8888, {3, 2, 1, 4}},
        {"RGBA to RGBX zeroes X", PixelFormat::RGBA8888, {1, 2, 3, 4}, PixelFormat::RGBX8888, {1, 2, 3, 0}},
        {"RGBX to RGBA", PixelFormat::XRGB8888, {9, 1, 2, 3}, PixelFormat::RGBA8888, {1, 2, 3, 255}},
        {"gray to RGBX", PixelFormat::GRAYSCALE, {77}, PixelFormat::RGBX8888, {77, 77, 77, 0}},
        {"gray to RGBA", PixelFormat::GRAYSCALE, {77}, PixelFormat::ABGR8888, {255, 77, 77, 77}},
        {"luma of red", PixelFormat::RGB888, {255, 0, 0}, PixelFormat::GRAYSCALE, {76}},
        {"luma of green", PixelFormat::RGB888, {0, 255, 0}, PixelFormat::GRAYSCALE, {149}},
        {"luma of white", PixelFormat::RGB888, {255, 255, 255}, PixelFormat::GRAYSCALE, {255}},
        {"luma of RGBX", PixelFormat::RGBX8888, {0, 0, 255, 9}, PixelFormat::GRAYSCALE, {29}},
        {"no RGBA to luminance", PixelFormat::RGBA8888, {1, 2, 3, 4}, PixelFormat::GRAYSCALE, {-1}},
        {"luma and alpha", PixelFormat::RGBA8888, {0, 0, 255, 7}, LUMINANCE_ALPHA, {29, 7}},
        {"alpha only", PixelFormat::RGBA8888, {1, 2, 3, 200}, ALPHA8, {200}},
        {"alpha to white", ALPHA8, {90}, PixelFormat::RGBA8888, {255, 255, 255, 90}},
        {"luminance alpha", LUMINANCE_ALPHA, {60, 20}, PixelFormat::RGBA8888, {60, 60, 60, 20}},
        // 5 bits widened: 31 becomes 248; red and blue of 565 narrowed from 8 bits.
        {"565 widened", RGB565, {0x1F, 0x00}, PixelFormat::RGB888, {0, 0, 248}},
        {"565 narrowed", PixelFormat::RGB888, {255, 128, 8}, RGB565, {0x01, 0xFC}},
        // Fit keeps the highest bits: 200 and 100 both give 25 in 5 bits and 50 in 6.
        {"fit 200", PixelFormat::GRAYSCALE, {200}, RGB565, {(25 | (50 << 5)) & 0xFF, (50 >> 3) | (25 << 3)}},
        {"fit 100", PixelFormat::GRAYSCALE, {100}, RGB565, {(25 | (50 << 5)) & 0xFF, (50 >> 3) | (25 << 3)}},
        {"fit 20 unchanged", PixelFormat::GRAYSCALE, {20}, RGB565, {(20 | (20 << 5)) & 0xFF, (20 >> 3) | (20 << 3)}},
        {"fit 16-bit gray", GRAY16, {0xFF, 0xFF}, PixelFormat::RGB888, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed EXPECT does not end the test, so the rows after it still run.
        EXPECT_EQ(convert(c.source, c.in, c.target), c.out);
    }
}

TEST(PixelConverterTest, PaletteLookupIsOpaqueAndBounded)
{
    Palette palette;
    // The second entry has alpha 0, yet looking it up must give 255: palette conversion ignores
    // the alpha loaded here.
    const std::uint8_t entries[] = {10, 20, 30, 40, 50, 60, 70, 0};
    palette.load(entries, 2, PixelFormat::RGBA8888);
    EXPECT_EQ(convert(PixelFormat::PALETTE8, {1}, PixelFormat::RGBA8888, &palette), (Values{50, 60, 70, 255}));
    EXPECT_EQ(convert(PixelFormat::PALETTE8, {0}, PixelFormat::RGB888, &palette), (Values{10, 20, 30}));
    // An index beyond the palette, or no palette at all, gives opaque black.
    EXPECT_EQ(convert(PixelFormat::PALETTE8, {200}, PixelFormat::RGBA8888, &palette), (Values{0, 0, 0, 255}));
    EXPECT_EQ(convert(PixelFormat::PALETTE8, {0}, PixelFormat::RGBA8888, nullptr), (Values{0, 0, 0, 255}));
}

TEST(PixelConverterTest, UnconvertiblePairsHaveNoConverter)
{
    const PixelFormat floatRed(Channel(Channel::RED, 32, Channel::TYPE_FLOAT));
    const PixelFormat threeBits(u(Channel::LUMINANCE, 3));
    EXPECT_FALSE(PixelConverter::create(floatRed, PixelFormat::RGBA8888));
    EXPECT_FALSE(PixelConverter::create(PixelFormat::COMPRESSED_DXT1, PixelFormat::RGBA8888));
    EXPECT_FALSE(PixelConverter::create(threeBits, PixelFormat::RGBA8888)) << "no whole byte to read";
    // Alpha is all the source has, and the target has no place for it. With RGBA8888 as the target
    // the same source does convert, to white.
    EXPECT_FALSE(PixelConverter::create(ALPHA8, PixelFormat::RGB888));
    EXPECT_FALSE(PixelConverter::create(PixelFormat::RGBA8888, PixelFormat::PALETTE8));
    // The block level has to refuse such pairs too, with a null result at lookup.
    EXPECT_FALSE(PixelFormatConverter::findBestConverter(floatRed, PixelFormat::RGBA8888));
    EXPECT_FALSE(PixelFormatConverter::findBestConverter(PixelFormat::COMPRESSED_DXT5, PixelFormat::RGBA8888));
    EXPECT_FALSE(PixelFormatConverter::findBestConverter(threeBits, PixelFormat::GRAYSCALE));
}

TEST(PixelConverterTest, BestConverterConvertsBlocksOrCopies)
{
    auto converter = PixelFormatConverter::findBestConverter(PixelFormat::RGB888, PixelFormat::BGRA8888);
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->getTargetFormat(), PixelFormat::BGRA8888);
    const std::uint8_t source[7] = {1, 2, 3, 4, 5, 6, 99}; // a trailing partial pixel is ignored
    // Two whole pixels make 8 bytes. The ninth must still be 0 afterwards, which shows that
    // nothing is written for the partial pixel.
    std::uint8_t target[9] = {};
    // The size counts bytes, not pixels.
    converter->convert(source, sizeof source, target, nullptr);
    EXPECT_EQ(Values(target, target + 9), (Values{3, 2, 1, 255, 6, 5, 4, 255, 0}));

    // Equal formats get a converter as well, so callers need no special case for them.
    auto copier = PixelFormatConverter::findBestConverter(PixelFormat::RGBA8888, PixelFormat::RGBA8888);
    ASSERT_TRUE(copier);
    std::uint8_t copy[4] = {};
    copier->convert(source, 4, copy, nullptr);
    EXPECT_EQ(Values(copy, copy + 4), (Values{1, 2, 3, 4}));
}

TEST(PaletteTest, LoadsAndWritesEntries)
{
    Palette palette;
    const std::uint8_t bgr[] = {10, 20, 30, 40, 50, 60};
    palette.load(bgr, 2, PixelFormat::BGR888);
    ASSERT_EQ(palette.getEntryCount(), 2u);
    EXPECT_EQ(palette.getEntry(0), (std::array<std::uint8_t, 4>{30, 20, 10, 255}));
    EXPECT_EQ(palette.getEntry(1), (std::array<std::uint8_t, 4>{60, 50, 40, 255}));
    std::uint8_t rgb[6];
    // Takes no count and writes all entries, so the buffer needs the entry count times the bytes
    // per target pixel, here 2 * 3 = 6.
    palette.writeEntries(rgb, PixelFormat::RGB888);
    EXPECT_EQ(Values(rgb, rgb + 6), (Values{30, 20, 10, 60, 50, 40}));
    const std::uint8_t entry[4] = {1, 2, 3, 4};
    palette.setEntry(1, entry);
    EXPECT_EQ(palette.getEntry(1), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    const float entries[2] = {};
    // An unsupported format makes load throw, whereas PixelConverter::create returns null for it.
    EXPECT_THROW(palette.load(entries, 2, PixelFormat(Channel(Channel::RED, 32, Channel::TYPE_FLOAT))),
                 quarn::graphics::UnsupportedPixelFormatException);
}

} // namespace
