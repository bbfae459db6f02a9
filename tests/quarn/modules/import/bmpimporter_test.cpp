/*
 * Builds small bitmap files in memory and checks what BMPImporter makes of them: pixels, palette,
 * refusals and an exception. A test fills in a BmpShape, bmpFile turns it into bytes, and
 * importBmp gives these to a new importer. The shape goes out unchecked, so a test can claim sizes
 * that its rows do not back.
 */
#include "quarn/modules/import/bmpimporter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/io/binaryioexception.h"

namespace {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::import::BMPImporter;

void put16(std::string& out, std::uint16_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8));
}

// Low half first, so 40 comes out as the bytes 28 00 00 00 in hex, whatever the host's own byte
// order.
void put32(std::string& out, std::uint32_t value)
{
    put16(out, std::uint16_t(value & 0xFFFF));
    put16(out, std::uint16_t(value >> 16));
}

struct BmpShape
{
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t headerSize = 40;
    std::string palette;  // blue, green, red, reserved per entry
    std::string rows;     // as stored, padded
};

std::string bmpFile(const BmpShape& shape)
{
    std::string info;
    put32(info, shape.headerSize);
    put32(info, std::uint32_t(shape.width));
    // A negative height goes out as its two's complement: -2 is written as 0xFFFFFFFE.
    put32(info, std::uint32_t(shape.height));
    put16(info, 1);
    put16(info, shape.bits);
    put32(info, shape.compression);
    put32(info, 0);
    put32(info, 0);
    put32(info, 0);
    put32(info, shape.colorsUsed);
    put32(info, 0);
    // The fields above fill 40 bytes. A headerSize of 108 adds 68 zero bytes and so moves the
    // palette from byte 54 to byte 122.
    info.resize(shape.headerSize, '\0');
    std::string out("BM");
    put32(out, 0);
    put32(out, 0);
    put32(out, std::uint32_t(14 + info.size() + shape.palette.size()));
    return out + info + shape.palette + shape.rows;
}

ImageRefPtr importBmp(const std::string& bytes)
{
    ImageRefPtr image(new Image);
    std::istringstream stream(bytes);
    BMPImporter importer;
    // A refusal becomes a null image, while an exception passes through to the test.
    if (!importer.importStream(stream, *image))
        return {};
    return image;
}

TEST(BMPImporter, TwentyFourBitsWithPaddedRowsBottomUp)
{
    BmpShape shape;
    shape.width = 3;
    shape.height = 2;
    // Bottom row first, 9 pixel bytes padded to 12.
    shape.rows = std::string("\1\2\3\4\5\6\7\10\11\0\0\0", 12) + std::string("\12\13\14\15\16\17\20\21\22\0\0\0", 12);
    ImageRefPtr image = importBmp(bmpFile(shape));
    ASSERT_TRUE(image);
    EXPECT_EQ(quarn::graphics::PixelFormat::BGR888, image->getPixelFormat());
    // The top row is stored second. Its first pixel is the bytes 10, 11, 12 in blue, green, red
    // order, hence red 12.
    EXPECT_EQ((Image::Pixel{12, 11, 10, 255}), image->getPixel(0, 0));
    EXPECT_EQ((Image::Pixel{9, 8, 7, 255}), image->getPixel(2, 1));

    shape.height = -2;
    image = importBmp(bmpFile(shape));
    ASSERT_TRUE(image);
    EXPECT_EQ(2u, image->getHeight());
    EXPECT_EQ((Image::Pixel{3, 2, 1, 255}), image->getPixel(0, 0));
}

TEST(BMPImporter, EightBitsReadThePaletteAfterTheHeader)
{
    for (std::uint32_t headerSize : {40u, 108u, 124u}) {
        BmpShape shape;
        shape.bits = 8;
        shape.width = 2;
        shape.headerSize = headerSize;
        std::string palette(256 * 4, '\0');
        palette[4] = char(255);  // entry 1: blue 255
        shape.palette = palette;
        shape.rows = std::string("\1\0\0\0", 4);
        ImageRefPtr image = importBmp(bmpFile(shape));
        ASSERT_TRUE(image) << headerSize;
        EXPECT_EQ(quarn::graphics::PixelFormat::PALETTE8, image->getPixelFormat());
        // Alpha is 255 although the reserved byte of the entry is 0.
        EXPECT_EQ((Image::Pixel{0, 0, 255, 255}), image->getPalette().getEntry(1)) << headerSize;
    }
}

TEST(BMPImporter, Refusals)
{
    BmpShape base;
    // One 24-bit pixel: three bytes padded to four.
    base.rows = std::string(4, '\0');
    BmpShape rle = base;
    rle.compression = 1;
    BmpShape sixteen = base;
    sixteen.bits = 16;
    BmpShape manyColors = base;
    manyColors.bits = 8;
    manyColors.colorsUsed = 257;
    manyColors.palette = std::string(257 * 4, '\0');
    BmpShape huge = base;
    // The product of the sides, 2^60, does not fit in 32 bits.
    huge.width = 0x40000000;
    huge.height = 0x40000000;
    BmpShape shortRows = base;
    shortRows.width = 5;
    BmpShape claimsGigabytes = base;
    // 16384 by 16384 pixels of three bytes need 768 MiB, and four bytes are there.
    claimsGigabytes.width = 0x4000;
    claimsGigabytes.height = 0x4000;
    for (const BmpShape& shape : {rle, sixteen, manyColors, huge, shortRows, claimsGigabytes})
        EXPECT_FALSE(importBmp(bmpFile(shape)));
    for (const std::string bytes : {"", "B", "MB12345678"})
        EXPECT_FALSE(importBmp(bytes));
    // The cut falls 16 bytes into the info header, behind a valid "BM".
    EXPECT_THROW(importBmp(bmpFile(base).substr(0, 30)), quarn::io::FileReadException);
}

} // namespace
