/*
 * Runs each image filter on tiny images whose bytes can be worked out by hand, then compares the
 * whole pixel buffer. Images are built from literal bytes by imageOf, changed in place by a
 * filter's apply, and read back through bytesOf, which returns the mip levels one after another.
 * The expected numbers pin down rounding, clamping and edge behaviour, so a change in arithmetic
 * shows up as a different byte. Inputs a filter cannot handle must end in an exception.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "quarn/graphics/filters/blitfilter.h"
#include "quarn/graphics/filters/combinefilter.h"
#include "quarn/graphics/filters/flipfilter.h"
#include "quarn/graphics/filters/mipmapgenerator.h"
#include "quarn/graphics/filters/premultiplyalphafilter.h"
#include "quarn/graphics/filters/scaleimagefilter.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformatexception.h"
#include "tests/quarn/graphics/pixelbytes.h"

namespace {

using namespace quarn::graphics;
using namespace quarn::graphics::filters;
using quarn::graphics::test::Bytes;
using quarn::graphics::test::bytesOf;

// The bytes must fill the whole format, including the mip levels it declares, since no length is
// passed along with the pointer.
ImageRefPtr imageOf(const Bytes& bytes, const PixelBufferFormat& format)
{
    return ImageRefPtr(new Image(bytes.data(), format, nullptr));
}

TEST(MipmapGeneratorTest, AveragesBoxesWithTruncation)
{
    // Top-left 2x2 box: three black pixels and one white: (255 x 1) / 4 truncates to 63.
    Bytes pixels(4 * 4 * 4, 0);
    // Alpha is 255 in every pixel, so its average stays 255 at each level and only the colour
    // shows truncation.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // Pixel (1, 1) has index 1 * 4 + 1 = 5, at four bytes each; stopping after 3 bytes leaves its
    // alpha alone.
    std::fill(pixels.begin() + 4 * 5, pixels.begin() + 4 * 5 + 3, 255); // pixel (1, 1)
    ImageRefPtr image = imageOf(pixels, PixelBufferFormat(4, 4, PixelFormat::RGBA8888));
    MipmapGenerator generator;
    generator.apply(*image);
    ASSERT_EQ(image->getFormat().getMipCount(), 2u);
    const Bytes bytes = bytesOf(*image);
    // The levels hold 16 + 4 + 1 = 21 pixels, so the 2x2 level starts at byte 64 and the 1x1 level
    // at byte 80.
    ASSERT_EQ(bytes.size(), 21u * 4u);
    EXPECT_EQ(Bytes(bytes.begin() + 64, bytes.begin() + 68), (Bytes{63, 63, 63, 255}));
    EXPECT_EQ(Bytes(bytes.begin() + 68, bytes.begin() + 72), (Bytes{0, 0, 0, 255}));
    // 1x1: (63 + 0 + 0 + 0) / 4 = 15.75 truncates to 15.
    EXPECT_EQ(Bytes(bytes.begin() + 80, bytes.end()), (Bytes{15, 15, 15, 255}));
}

TEST(MipmapGeneratorTest, RowsAndColumnsAverageTheirPairs)
{
    ImageRefPtr row = imageOf({10, 21, 100, 200}, PixelBufferFormat(4, 1, PixelFormat::GRAYSCALE));
    MipmapGenerator().apply(*row);
    // With a height of 1 only horizontal pairs are averaged: (10 + 21) / 2 = 15.5 gives 15, (100 +
    // 200) / 2 = 150, and the last level takes (15 + 150) / 2 = 82.5 down to 82.
    EXPECT_EQ(bytesOf(*row), (Bytes{10, 21, 100, 200, 15, 150, 82}));
    ImageRefPtr column = imageOf({1, 4}, PixelBufferFormat(1, 2, PixelFormat::GRAYSCALE));
    MipmapGenerator().apply(*column);
    // One column averages vertically instead: (1 + 4) / 2 = 2.5 gives 2.
    EXPECT_EQ(bytesOf(*column), (Bytes{1, 4, 2}));
    ImageRefPtr limited = imageOf(Bytes(16, 8), PixelBufferFormat(4, 4, PixelFormat::GRAYSCALE));
    // The argument caps the number of generated levels; a 4x4 image would otherwise get two.
    MipmapGenerator(1).apply(*limited);
    EXPECT_EQ(limited->getFormat().getMipCount(), 1u);
}

TEST(MipmapGeneratorTest, RefusesWhatItCannotHalve)
{
    // A width of 6 is enough for refusal although the height of 4 is a power of two. The message
    // carries size and format.
    ImageRefPtr odd(new Image(6, 4, PixelFormat::RGBA8888));
    try {
        MipmapGenerator().apply(*odd);
        FAIL() << "no exception";
    } catch (const UnsupportedPixelBufferFormatException& e) {
        EXPECT_EQ(e.getMessage(),
                  "Can't generate mipmaps for images which are not power-of-two (6x4, 32bpp (A8B8G8R8))");
    }
    // All three sides are powers of two here, so it is the depth that makes the generator refuse.
    ImageRefPtr volume(new Image);
    volume->create(PixelBufferFormat(2, 2, 2, PixelFormat::GRAYSCALE), 0);
    EXPECT_THROW(MipmapGenerator().apply(*volume), UnsupportedPixelBufferFormatException);
}

TEST(MipmapGeneratorTest, PackedChannelsAreAveragedAsBytes)
{
    // Two bytes per pixel with four channels: averaged in 8-bit RGBA, never
    // stepping four bytes through two-byte pixels.
    const PixelFormat packed(Channel(Channel::BLUE, 5, Channel::TYPE_UNSIGNED),
                             Channel(Channel::GREEN, 5, Channel::TYPE_UNSIGNED),
                             Channel(Channel::RED, 5, Channel::TYPE_UNSIGNED),
                             Channel(Channel::ALPHA, 1, Channel::TYPE_UNSIGNED));
    ImageRefPtr image = imageOf(Bytes(8, 0xFF), PixelBufferFormat(2, 2, packed));
    MipmapGenerator().apply(*image);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::RGBA8888);
    // Five set bits widen by shifting, 31 * 8 = 248, not to 255. Averaging four equal pixels then
    // changes nothing.
    EXPECT_EQ(image->getPixel(0, 0), (PixelBuffer::Pixel{248, 248, 248, 128})) << "one alpha bit widens to 128";
}

TEST(ScaleImageFilterTest, NearestNeighbourWithClampedIndices)
{
    Bytes pixels(16);
    std::iota(pixels.begin(), pixels.end(), 0);
    ImageRefPtr image = imageOf(pixels, PixelBufferFormat(4, 4, PixelFormat::GRAYSCALE));
    image->scale(2, 2);
    // The step is 4 / 2 = 2.0, so columns 0 and 2 of rows 0 and 2 are picked, without blending
    // neighbours.
    EXPECT_EQ(bytesOf(*image), (Bytes{0, 2, 8, 10})) << "steps of 2.0";
    ImageRefPtr small = imageOf({1, 2}, PixelBufferFormat(2, 1, PixelFormat::GRAYSCALE));
    small->scale(4, 1);
    // Positions 0, 0.5, 1, 1.5 round half to even: 0, 0, 1, 2, and 2 is
    // kept inside the image.
    EXPECT_EQ(bytesOf(*small), (Bytes{1, 1, 2, 2}));
    ImageRefPtr three = imageOf({1, 2, 3}, PixelBufferFormat(3, 1, PixelFormat::GRAYSCALE));
    three->scale(2, 1);
    // The step is 3 / 2 = 1.5, giving positions 0 and 1.5; the second rounds to index 2, which
    // holds 3.
    EXPECT_EQ(bytesOf(*three), (Bytes{1, 3})) << "1.5 rounds to 2";
}

TEST(FlipFilterTest, FlipsRowsAndMirrorsColumns)
{
    // A single pixel has nothing to swap, so the default filter must return its four channel bytes
    // in their order.
    ImageRefPtr one = imageOf({1, 2, 3, 4}, PixelBufferFormat(1, 1, PixelFormat::RGBA8888));
    FlipFilter().apply(*one);
    EXPECT_EQ(bytesOf(*one), (Bytes{1, 2, 3, 4}));
    ImageRefPtr rows = imageOf({1, 2, 3, 4, 5, 6}, PixelBufferFormat(2, 3, PixelFormat::GRAYSCALE));
    // True reverses the order of rows and keeps each row's bytes; false, used further down,
    // mirrors the columns within a row.
    FlipFilter(true).apply(*rows);
    EXPECT_EQ(bytesOf(*rows), (Bytes{5, 6, 3, 4, 1, 2}));
    ImageRefPtr columns = imageOf({1, 2, 3}, PixelBufferFormat(3, 1, PixelFormat::GRAYSCALE));
    FlipFilter(false).apply(*columns);
    EXPECT_EQ(bytesOf(*columns), (Bytes{3, 2, 1}));
    ImageRefPtr pair = imageOf({1, 2, 3, 4, 5, 6}, PixelBufferFormat(2, 1, PixelFormat::RGB888));
    FlipFilter(false).apply(*pair);
    // Whole pixels trade places: the three bytes of each RGB pixel keep their order, where a plain
    // byte reversal would swap red and blue.
    EXPECT_EQ(bytesOf(*pair), (Bytes{4, 5, 6, 1, 2, 3}));
}

// One flip of compressed data, with the full blocks before and after. The name goes into the
// trace, so a failure tells which row of the table it came from.
struct DxtCase
{
    const char* name;
    const PixelFormat& format;
    std::uint32_t width, height;
    Bytes in;
    Bytes out;
};

TEST(FlipFilterTest, FlipsCompressedBlocksVertically)
{
    // A DXT1 block is four bytes of end colours and then one index byte per pixel row, so a
    // vertical flip reorders the last four bytes and keeps the first four. DXT3 puts eight alpha
    // bytes in front, two per row. DXT5 has two alpha end values and 12 index bits per row, so
    // rows start in mid-byte: reversed to 0xABC, 0x789, 0x456, 0x123 they pack as BC 9A 78 56 34
    // 12. At height 2 only the first two rows trade places and the rest of the block stays.
    const DxtCase cases[] = {
        {"DXT1 4x4 reverses rows", PixelFormat::COMPRESSED_DXT1, 4, 4, {1, 2, 3, 4, 10, 11, 12, 13},
         {1, 2, 3, 4, 13, 12, 11, 10}},
        {"DXT1A 4x2 swaps two rows", PixelFormat::COMPRESSED_DXT1A, 4, 2, {1, 2, 3, 4, 10, 11, 12, 13},
         {1, 2, 3, 4, 11, 10, 12, 13}},
        {"DXT1 4x8 swaps block rows", PixelFormat::COMPRESSED_DXT1, 4, 8,
         {1, 1, 1, 1, 10, 11, 12, 13, 2, 2, 2, 2, 20, 21, 22, 23},
         {2, 2, 2, 2, 23, 22, 21, 20, 1, 1, 1, 1, 13, 12, 11, 10}},
        {"DXT3 4x4", PixelFormat::COMPRESSED_DXT3, 4, 4,
         {0xA0, 0xA1, 0xB0, 0xB1, 0xC0, 0xC1, 0xD0, 0xD1, 1, 2, 3, 4, 10, 11, 12, 13},
         {0xD0, 0xD1, 0xC0, 0xC1, 0xB0, 0xB1, 0xA0, 0xA1, 1, 2, 3, 4, 13, 12, 11, 10}},
        // Alpha rows 0x123, 0x456, 0x789, 0xABC packed little-endian in bytes 2 to 7.
        {"DXT5 4x4", PixelFormat::COMPRESSED_DXT5, 4, 4,
         {7, 8, 0x23, 0x61, 0x45, 0x89, 0xC7, 0xAB, 1, 2, 3, 4, 10, 11, 12, 13},
         {7, 8, 0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12, 1, 2, 3, 4, 13, 12, 11, 10}},
        {"DXT5 4x2", PixelFormat::COMPRESSED_DXT5, 4, 2,
         {7, 8, 0x23, 0x61, 0x45, 0x89, 0xC7, 0xAB, 1, 2, 3, 4, 10, 11, 12, 13},
         {7, 8, 0x56, 0x34, 0x12, 0x89, 0xC7, 0xAB, 1, 2, 3, 4, 11, 10, 12, 13}},
    };
    for (const DxtCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRefPtr image = imageOf(c.in, PixelBufferFormat(c.width, c.height, c.format));
        FlipFilter(true).apply(*image);
        EXPECT_EQ(bytesOf(*image), c.out);
    }
}

TEST(FlipFilterTest, FlipsEachCompressedMipLevel)
{
    // The 4x4, 2x2 and 1x1 levels each take one full 8-byte block. Four rows are reversed in the
    // first, two swapped in the second, and the third is left as it is.
    const Bytes in = {1, 2, 3, 4, 10, 11, 12, 13, 5, 6, 7, 8, 20, 21, 22, 23, 9, 9, 9, 9, 30, 31, 32, 33};
    ImageRefPtr image = imageOf(in, PixelBufferFormat(4, 4, PixelFormat::COMPRESSED_DXT1, 0,
                                                      PixelBufferFormat::FULL_MIPS));
    FlipFilter(true).apply(*image);
    EXPECT_EQ(bytesOf(*image),
              (Bytes{1, 2, 3, 4, 13, 12, 11, 10, 5, 6, 7, 8, 21, 20, 22, 23, 9, 9, 9, 9, 30, 31, 32, 33}));
}

TEST(FlipFilterTest, RefusesCompressedFlipsItCannotDo)
{
    // Gives back the exception's text, or a fixed text when nothing was thrown, so a missing
    // refusal shows up as a plain string mismatch.
    auto message = [](const PixelFormat& format, std::uint32_t width, std::uint32_t height, bool vertical) {
        ImageRefPtr image(new Image);
        image->create(PixelBufferFormat(width, height, format), 0);
        try {
            FlipFilter(vertical).apply(*image);
        } catch (const quarn::core::Exception& e) {
            return e.getMessage();
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message(PixelFormat::COMPRESSED_DXT5, 4, 4, false), "Cannot flip compressed image horizontally!");
    // A height of 12 is three whole block rows, yet it is refused because it is not a power of
    // two.
    EXPECT_EQ(message(PixelFormat::COMPRESSED_DXT1, 4, 12, true),
              "Cannot flip compressed image with a non power-of-2 size!");
    EXPECT_EQ(message(PixelFormat::COMPRESSED_DXT2, 4, 4, true), "Cannot flip image with pixel format DXT2");
}

TEST(PixelFiltersTest, PremultiplyCombineAndBlit)
{
    ImageRefPtr image = imageOf({255, 128, 0, 128}, PixelBufferFormat(1, 1, PixelFormat::RGBA8888));
    PremultiplyAlphaFilter().apply(*image);
    // The product is divided by 256 and truncated: 255 * 128 / 256 = 127.5 gives 127, and 128 *
    // 128 / 256 = 64. Alpha itself is not changed.
    EXPECT_EQ(bytesOf(*image), (Bytes{127, 64, 0, 128}));
    EXPECT_THROW(PremultiplyAlphaFilter().apply(*imageOf(Bytes(8, 0), PixelBufferFormat(4, 4, PixelFormat::COMPRESSED_DXT1))),
                 UnsupportedPixelFormatException);

    ImageRefPtr white = imageOf({255, 255, 255, 255}, PixelBufferFormat(1, 1, PixelFormat::RGBA8888));
    ImageRefPtr other = imageOf({10, 20, 30, 40}, PixelBufferFormat(1, 1, PixelFormat::RGBA8888));
    // Both sources are combined and the target's old pixels are replaced. Adding clamps at 255,
    // subtracting takes the second source from the first (255 - 10 = 245), and multiplying divides
    // by 256: 255 * 10 / 256 = 9.96 gives 9. With code 7 the target keeps its ones.
    const std::pair<int, Bytes> operations[] = {
        {CombineFilter::OPERATION_ADD, {255, 255, 255, 255}},
        {CombineFilter::OPERATION_SUBTRACT, {245, 235, 225, 215}},
        {CombineFilter::OPERATION_MULTIPLY, {9, 19, 29, 39}},
        {7, {1, 1, 1, 1}},
    };
    for (const auto& [operation, expected] : operations) {
        ImageRefPtr target = imageOf({1, 1, 1, 1}, PixelBufferFormat(1, 1, PixelFormat::RGBA8888));
        CombineFilter(white, other, operation).apply(*target);
        EXPECT_EQ(bytesOf(*target), expected) << operation;
    }
    // Sources smaller than the target combine as far as they reach.
    ImageRefPtr wide = imageOf({1, 1, 1, 1, 2, 2, 2, 2}, PixelBufferFormat(2, 1, PixelFormat::RGBA8888));
    CombineFilter(white, other, CombineFilter::OPERATION_ADD).apply(*wide);
    EXPECT_EQ(bytesOf(*wide), (Bytes{255, 255, 255, 255, 2, 2, 2, 2}));

    ImageRefPtr canvas = imageOf(Bytes(9, 5), PixelBufferFormat(3, 3, PixelFormat::GRAYSCALE));
    ImageRefPtr stamp = imageOf({1, 0, 0, 2}, PixelBufferFormat(2, 2, PixelFormat::GRAYSCALE));
    // The stamp's corner lands at column 2, row 1, so its right column falls outside the canvas.
    // Of the left column, the 1 is written to index 1 * 3 + 2 = 5, and the 0 below it equals the
    // key and leaves the 5 in place.
    BlitFilter(stamp, 2, 1, 0, 0, 0).apply(*canvas);
    EXPECT_EQ(bytesOf(*canvas), (Bytes{5, 5, 5, 5, 5, 1, 5, 5, 5})) << "cut at the edge, key byte 0 kept";
    ImageRefPtr rgba = imageOf(Bytes(4, 0), PixelBufferFormat(1, 1, PixelFormat::RGBA8888));
    // Source and target formats must match; an RGBA pixel is not converted for a greyscale canvas.
    EXPECT_THROW(BlitFilter(rgba, 0, 0).apply(*canvas), UnsupportedPixelFormatException);
    ImageRefPtr volume(new Image);
    volume->create(PixelBufferFormat(1, 1, 2, PixelFormat::GRAYSCALE), 0);
    // The formats agree here, so the refusal comes from the target's depth of 2.
    EXPECT_THROW(BlitFilter(stamp, 0, 0).apply(*volume), quarn::core::Exception);
}

} // namespace
