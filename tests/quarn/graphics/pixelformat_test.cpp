/*
 * Pins down how PixelFormat and Channel describe pixels: their text, sizes, validity, equality and
 * the queries on them. The predefined formats are checked against a table, and further formats are
 * built from channels or bit masks to reach the edge cases. Byte order runs through these tests,
 * because the same channel list means different bytes in memory depending on it. The last test
 * converts single pixels to and from four RGBA bytes.
 */
#include <gtest/gtest.h>

#include "quarn/graphics/palette.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/pixelformatexception.h"

namespace {

using quarn::graphics::Channel;
using quarn::graphics::PixelFormat;

Channel u(std::int32_t content, std::uint32_t bits)
{
    return Channel(content, bits, Channel::TYPE_UNSIGNED);
}

struct NamedFormat
{
    const PixelFormat* format;
    const char* text;
    std::uint32_t bytesPerPixel;
    std::uint32_t blockSize;
};

TEST(PixelFormatTest, PredefinedFormatsHaveTheirTextAndSizes)
{
    // The text lists channels from the lowest bit up, which for these multi-byte formats is the
    // reverse of memory order: RGB888 is red, green, blue in memory and reads "B8G8R8". The
    // compressed formats report 1 byte per pixel, so only their block size of 8 or 16 tells how
    // much data a block takes.
    const NamedFormat formats[] = {
        {&PixelFormat::GRAYSCALE, "L8", 1, 1},         {&PixelFormat::RGB888, "B8G8R8", 3, 3},
        {&PixelFormat::BGR888, "R8G8B8", 3, 3},        {&PixelFormat::RGBA8888, "A8B8G8R8", 4, 4},
        {&PixelFormat::BGRA8888, "A8R8G8B8", 4, 4},    {&PixelFormat::ARGB8888, "B8G8R8A8", 4, 4},
        {&PixelFormat::ABGR8888, "R8G8B8A8", 4, 4},    {&PixelFormat::RGBX8888, "X8B8G8R8", 4, 4},
        {&PixelFormat::BGRX8888, "X8R8G8B8", 4, 4},    {&PixelFormat::XRGB8888, "B8G8R8X8", 4, 4},
        {&PixelFormat::XBGR8888, "R8G8B8X8", 4, 4},    {&PixelFormat::PALETTE8, "P8", 1, 1},
        {&PixelFormat::COMPRESSED_DXT1, "DXT1", 1, 8}, {&PixelFormat::COMPRESSED_DXT1A, "DXT1A0", 1, 8},
        {&PixelFormat::COMPRESSED_DXT2, "DXT2", 1, 16}, {&PixelFormat::COMPRESSED_DXT3, "DXT3", 1, 16},
        {&PixelFormat::COMPRESSED_DXT4, "DXT4", 1, 16}, {&PixelFormat::COMPRESSED_DXT5, "DXT5", 1, 16},
    };
    PixelFormat::finishPredefinedFormats(); // refreshing changes nothing
    for (const NamedFormat& named : formats) {
        SCOPED_TRACE(named.text);
        EXPECT_EQ(named.format->toString(), named.text);
        EXPECT_EQ(named.format->getBytesPerPixel(), named.bytesPerPixel);
        EXPECT_EQ(named.format->getBlockSize(), named.blockSize);
    }
    // A newly added predefined format fails here until it gets a row in the table.
    EXPECT_EQ(PixelFormat::predefinedFormatCount(), std::size(formats));
}

TEST(PixelFormatTest, ChannelTextNamesTypeAndWidth)
{
    EXPECT_EQ(PixelFormat(Channel(Channel::RED, 16, Channel::TYPE_FLOAT)).toString(), "R16f");
    EXPECT_EQ(Channel(Channel::LUMINANCE, 8, Channel::TYPE_SIGNED).toString(), "L8s");
    EXPECT_EQ(Channel(99, 8, Channel::TYPE_UNSIGNED).toString(), "");
    // A width of 0 is accepted for a depth channel but not for a color channel such as red.
    EXPECT_TRUE(Channel(Channel::DEPTH, 0, Channel::TYPE_UNSIGNED).isValid());
    EXPECT_FALSE(Channel(Channel::RED, 0, Channel::TYPE_UNSIGNED).isValid());
    // An ignored channel carries no value, so it is valid without a type.
    EXPECT_TRUE(Channel(Channel::IGNORED, 8, Channel::TYPE_NONE).isValid());
    EXPECT_FALSE(Channel(Channel::RED, 5, Channel::TYPE_UNSIGNED).isByteAligned());
    EXPECT_TRUE(PixelFormat::COMPRESSED_DXT1A.isValid());
}

TEST(PixelFormatTest, EqualityFollowsTheBytesInMemory)
{
    EXPECT_NE(PixelFormat::RGB888, PixelFormat::BGR888);
    // Reversing the channel list alone changes the bytes in memory. Changing the byte order as
    // well undoes this: blue, green, red with the most significant byte first and red, green, blue
    // with the least significant first both store red, green, blue.
    PixelFormat reversed = PixelFormat::RGB888.reversed();
    EXPECT_EQ(reversed.toString(), "R8G8B8");
    reversed.setByteOrder(PixelFormat::BYTE_ORDER_LSB_FIRST);
    EXPECT_EQ(PixelFormat::RGB888, reversed);
    // With a single byte per pixel there is no order to differ in, so the byte order must not
    // affect equality.
    PixelFormat lsbGray(u(Channel::LUMINANCE, 8), PixelFormat::BYTE_ORDER_LSB_FIRST);
    EXPECT_EQ(PixelFormat::GRAYSCALE, lsbGray);
    // Wide channels must agree in their swap flag.
    Channel swapped = Channel(Channel::LUMINANCE, 16, Channel::TYPE_UNSIGNED);
    swapped.m_swapBytes = 1;
    EXPECT_NE(PixelFormat(swapped), PixelFormat(u(Channel::LUMINANCE, 16)));
}

TEST(PixelFormatTest, MaskConstructorOrdersChannelsByMask)
{
    // The masks cover 24 of the 32 bits. The uncovered high byte becomes an ignored channel, X8,
    // so that the format still spans 4 bytes.
    const PixelFormat xrgb(0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0, 32);
    EXPECT_EQ(xrgb.toString(), "B8G8R8X8");
    EXPECT_EQ(xrgb.getByteOrder(), PixelFormat::BYTE_ORDER_LSB_FIRST);
    // Channels are sorted by the position of their mask, not by argument order: the blue mask
    // 0x001F holds the lowest bits and comes first.
    const PixelFormat rgb565(0xF800u, 0x07E0u, 0x001Fu, 0, 16);
    EXPECT_EQ(rgb565.toString(), "B5G6R5");
    EXPECT_EQ(rgb565.getBytesPerPixel(), 2u);
    const PixelFormat argb(0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u, 32);
    EXPECT_EQ(argb.toString(), "B8G8R8A8");
}

TEST(PixelFormatTest, QueriesAndSizes)
{
    const PixelFormat mixed(Channel(Channel::RED, 16, Channel::TYPE_FLOAT), u(Channel::GREEN, 8));
    // 0 stands for channels that do not share one type.
    EXPECT_EQ(mixed.getCommonType(), 0);
    EXPECT_EQ(PixelFormat::RGBA8888.getCommonType(), Channel::TYPE_UNSIGNED);
    EXPECT_TRUE(PixelFormat::COMPRESSED_DXT5.hasAlpha());
    EXPECT_FALSE(PixelFormat::COMPRESSED_DXT1.hasAlpha());
    EXPECT_TRUE(PixelFormat::COMPRESSED_DXT1.isCompressed());
    EXPECT_TRUE(PixelFormat::PALETTE8.hasColor());
    EXPECT_FALSE(PixelFormat(u(Channel::ALPHA, 8)).hasColor());
    EXPECT_EQ(PixelFormat::RGBA8888.getChannelBits(Channel::GREEN), 8u);
    EXPECT_EQ(PixelFormat::RGB888.getChannelBits(Channel::ALPHA), 0u);
    // 12 bits round to 2 bytes, 3 bits to none.
    EXPECT_EQ(PixelFormat(u(Channel::LUMINANCE, 12)).getBytesPerPixel(), 2u);
    // Such a format occupies no whole byte, so code that divides by the bytes per pixel has to
    // rule out 0 first.
    EXPECT_EQ(PixelFormat(u(Channel::LUMINANCE, 3)).getBytesPerPixel(), 0u);
    PixelFormat nine;
    // A format holds at most eight channels, and the ninth is dropped without an exception.
    for (int i = 0; i < 9; ++i)
        nine.addChannel(u(Channel::IGNORED, 1));
    EXPECT_EQ(nine.getChannelCount(), 8u);
    // The shift is the sum of the widths before a channel: seven channels of 1 bit put the eighth
    // at bit 7.
    EXPECT_EQ(nine.getChannel(7).m_shift, 7u);
}

TEST(PixelFormatTest, SinglePixelConversions)
{
    std::uint8_t rgba[4];
    const std::uint8_t gray = 200;
    // The four bytes are red, green, blue, alpha. Luminance is copied to all three colors, and a
    // source without alpha becomes opaque.
    PixelFormat::convertToPixel(PixelFormat::GRAYSCALE, &gray, rgba);
    EXPECT_EQ((std::vector<int>{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::vector<int>{200, 200, 200, 255}));
    const std::uint8_t red[4] = {255, 0, 0, 128};
    std::uint8_t bgr[3];
    // The target has no alpha channel, so the 128 is dropped and does not scale the color.
    PixelFormat::convertFromPixel(red, PixelFormat::BGR888, bgr);
    EXPECT_EQ((std::vector<int>{bgr[0], bgr[1], bgr[2]}), (std::vector<int>{0, 0, 255}));
    const float value = 1.0f;
    // There is no return value to report failure, so an unsupported format raises an exception.
    EXPECT_THROW(PixelFormat::convertToPixel(PixelFormat(Channel(Channel::RED, 32, Channel::TYPE_FLOAT)), &value, rgba),
                 quarn::graphics::UnsupportedPixelFormatException);
}

} // namespace
