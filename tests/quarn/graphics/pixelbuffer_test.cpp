/*
 * Tests the size arithmetic of PixelBufferFormat first and then the pixel handling of PixelBuffer,
 * using Image as the concrete class. Loading goes through setContents(), which asks createImpl()
 * for the format to store and then converts, rescales or builds mips where the source differs from
 * it. Small local subclasses override createImpl() to force such a difference. Results are mostly
 * compared as raw bytes through bytesOf(), so the expected values depend on channel order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformatexception.h"
#include "tests/quarn/graphics/pixelbytes.h"

namespace {

using namespace quarn::graphics;
using quarn::graphics::test::Bytes;
using quarn::graphics::test::bytesOf;
using Pixel = PixelBuffer::Pixel;

// Collects what the logger writes while it lives.
class LogCapture
{
public:
    LogCapture() { quarn::core::Logger::instance().addStream(m_stream); }
    std::string text() const { return m_stream.str(); }

private:
    std::ostringstream m_stream;
};

TEST(PixelBufferFormatTest, SizesRowsAndMipCounts)
{
    EXPECT_EQ(PixelBufferFormat::fullMipCount(1, 1, 1), 0u);
    EXPECT_EQ(PixelBufferFormat::fullMipCount(4, 4, 1), 2u);
    // The count leaves out the top level and follows the longer side: 8x2 goes to 4x1, 2x1 and
    // 1x1, which makes 3.
    EXPECT_EQ(PixelBufferFormat::fullMipCount(8, 2, 1), 3u);
    EXPECT_EQ(PixelBufferFormat::fullMipCount(256, 128, 1), 8u);
    const PixelBufferFormat full(4, 4, PixelFormat::RGBA8888, 0, PixelBufferFormat::FULL_MIPS);
    EXPECT_EQ(full.getMipCount(), 2u);
    EXPECT_EQ(full.getByteSize(), (16u + 4u + 1u) * 4u);
    // DXT1 stores each block of 4x4 pixels in 8 bytes. Two blocks across give 16 bytes a row, and
    // two rows of blocks give 32.
    const PixelBufferFormat dxt(8, 8, PixelFormat::COMPRESSED_DXT1);
    EXPECT_EQ(dxt.getRowBytes(), 16u);
    EXPECT_EQ(dxt.getByteSize(), 32u);
    // Six faces of 2x2 pixels at one byte each make 24, so the byte size and the pixel count agree
    // here.
    const PixelBufferFormat cube(PixelBufferFormat::DIMENSION_CUBE, 2, 2, 1, PixelFormat::GRAYSCALE);
    EXPECT_EQ(cube.getByteSize(), 24u);
    EXPECT_EQ(cube.getPixelCount(), 24u);
    EXPECT_EQ(PixelBufferFormat(256, 256, PixelFormat::RGBA8888).toString(), "256x256, 32bpp (A8B8G8R8)");
    EXPECT_EQ(cube.toString(), "2x2^3, 8bpp (L8)");
    EXPECT_EQ(full.nextLevel().getWidth(), 2u);
}

TEST(PixelBufferFormatTest, HugeSizesAreRefusedNotWrapped)
{
    // 65535 x 65535 x 4 bytes does not fit 32 bits.
    EXPECT_THROW(PixelBufferFormat(65535, 65535, PixelFormat::RGBA8888), UnsupportedPixelBufferFormatException);
    // One face of 32768 x 32768 bytes is 2^30 and fits 32 bits, but six of them do not. The check
    // therefore has to include the number of faces.
    EXPECT_THROW(PixelBufferFormat(PixelBufferFormat::DIMENSION_CUBE, 32768, 32768, 1, PixelFormat::GRAYSCALE),
                 UnsupportedPixelBufferFormatException);
    EXPECT_NO_THROW(PixelBufferFormat(4096, 4096, PixelFormat::RGBA8888, 0, PixelBufferFormat::FULL_MIPS));
}

TEST(PixelBufferFormatTest, AdoptedLayoutScalesRowsAndSize)
{
    const PixelBufferFormat rgb(10, 3, PixelFormat::RGB888, 0, 0, true);
    // The row size grows with the pixel size: 10 pixels of 3 bytes are 30, which becomes 40 at 4
    // bytes, and three rows make 120. The flipped flag is carried over as well.
    const PixelBufferFormat rgba = PixelBufferFormat::adoptLayout(PixelFormat::RGBA8888, rgb);
    EXPECT_EQ(rgba.getRowBytes(), 40u);
    EXPECT_EQ(rgba.getByteSize(), 120u);
    EXPECT_TRUE(rgba.isFlipped());
    EXPECT_FALSE(PixelBufferFormat::sameLayout(rgb, rgba));
    // The second format is built without the flipped argument, and the two still count as the same
    // layout.
    EXPECT_TRUE(PixelBufferFormat::sameLayout(rgb, PixelBufferFormat(10, 3, PixelFormat::RGB888)));
}

TEST(PixelBufferTest, CreateKeepsOrRemakesStorage)
{
    ImageRefPtr image(new Image(4, 4, PixelFormat::RGBA8888));
    EXPECT_TRUE(image->created());
    EXPECT_EQ(image->getSizeInBytes(), 64u);
    EXPECT_EQ(image->getElementSize(), 4u);
    const std::uint8_t* before = image->getData();
    image->create(PixelBufferFormat(4, 4, PixelFormat::RGBA8888), 0);
    EXPECT_EQ(image->getData(), before) << "same format and flags: nothing happens";
    // New flags alone are enough to get past the early exit, although the format is the same as
    // before.
    image->create(PixelBufferFormat(4, 4, PixelFormat::RGBA8888), PixelBuffer::FLAG_NO_MIPMAPS);
    EXPECT_EQ(image->getFlags(), PixelBuffer::FLAG_NO_MIPMAPS);
    image->destroyContents();
    EXPECT_FALSE(image->created());
    EXPECT_EQ(image->getSizeInBytes(), 0u);
}

TEST(PixelBufferTest, FormatsWithoutWholeBytesAreRefused)
{
    // One channel of 3 bits gives a pixel smaller than a byte, which cannot be addressed. The
    // refusal has to come before any storage is made.
    const PixelFormat threeBits(Channel(Channel::LUMINANCE, 3, Channel::TYPE_UNSIGNED));
    ImageRefPtr image(new Image);
    EXPECT_THROW(image->create(PixelBufferFormat(4, 4, threeBits), 0), UnsupportedPixelFormatException);
    EXPECT_FALSE(image->created());
}

TEST(PixelBufferTest, SetContentsConvertsAndRescales)
{
    ImageRefPtr image(new Image(32, 32, PixelFormat::RGBA8888));
    // Red bytes are 200 and the others 10, so the picture has a single colour. Rescaling cannot
    // change that, and the pixel checked at the end depends on the channel conversion alone.
    Bytes rgb(64 * 32 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint8_t(i % 3 == 0 ? 200 : 10);
    // An image never adapts: loading into a derived buffer that keeps its
    // format is what a texture does, which a subclass stands in for here.
    class Fixed : public Image
    {
    protected:
        // Ignores the requested format, so a 64x32 RGB source differs in both width and pixel
        // format and has to go through both conversions.
        PixelBufferFormat createImpl(const PixelBufferFormat&, std::uint32_t) override
        {
            return PixelBufferFormat(32, 32, PixelFormat::RGBA8888);
        }
    };
    quarn::core::RefPtr<Fixed> fixed(new Fixed);
    LogCapture log;
    fixed->setContents(rgb.data(), PixelBufferFormat(64, 32, PixelFormat::RGB888), nullptr, 0);
    EXPECT_NE(log.text().find("Creating pixel buffer with adapted format: 64x32, 24bpp (B8G8R8) -> 32x32, 32bpp"),
              std::string::npos);
    EXPECT_NE(log.text().find("Automatic conversion of pixel format B8G8R8 to A8B8G8R8"), std::string::npos);
    EXPECT_NE(log.text().find("Automatic rescaling of texture from 64x32 to 32x32"), std::string::npos);
    EXPECT_EQ(fixed->getFormat().getWidth(), 32u);
    EXPECT_EQ(fixed->getPixel(31, 31), (Pixel{200, 10, 10, 255}));
}

TEST(PixelBufferTest, PremultiplyAlwaysConvertsAndMipsFollow)
{
    // Source and buffer have the same format, so a plain copy would do if the flag did not ask for
    // more. The expected values fit colour times alpha divided by 256 with the fraction dropped:
    // 255 * 128 / 256 gives 127, and 128 * 128 / 256 gives 64.
    const std::uint8_t pixels[] = {255, 128, 0, 128};
    ImageRefPtr image(new Image);
    image->setContents(pixels, PixelBufferFormat(1, 1, PixelFormat::RGBA8888), nullptr,
                       PixelBuffer::FLAG_PREMULTIPLY_ALPHA);
    EXPECT_EQ(bytesOf(*image), (Bytes{127, 64, 0, 128}));
}

TEST(PixelBufferTest, MipsMadeForAPackedFormatArriveInThatFormat)
{
    // A texture that makes the whole mip chain for data without one, as the
    // display's buffers do when they generate the levels themselves.
    class Mipped : public Image
    {
    protected:
        PixelBufferFormat createImpl(const PixelBufferFormat& format, std::uint32_t) override
        {
            return PixelBufferFormat(format.getWidth(), format.getHeight(), format.getPixelFormat(), 0,
                                     PixelBufferFormat::FULL_MIPS);
        }
    };
    const Channel::Type u = Channel::TYPE_UNSIGNED;
    // Channels are listed from the lowest bit up. In the word 0xFC00 the top bit is alpha and the
    // next five are red, with green and blue at zero; the low byte comes first in memory.
    const PixelFormat word(Channel(Channel::BLUE, 5, u), Channel(Channel::GREEN, 5, u), Channel(Channel::RED, 5, u),
                           Channel(Channel::ALPHA, 1, u));
    // Four opaque red pixels of 5-5-5-1 bits, little-endian.
    const std::uint8_t pixels[] = {0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC};
    quarn::core::RefPtr<Mipped> texture(new Mipped);
    texture->setContents(pixels, PixelBufferFormat(2, 2, word), nullptr, 0);
    ASSERT_EQ(texture->getPixelFormat(), word);
    EXPECT_EQ(texture->getFormat().getMipCount(), 1u);
    // Four pixels of two bytes for the 2x2 level and one more for the 1x1 level make ten bytes.
    // Averaging four equal reds gives the same red, packed into 16 bits again.
    EXPECT_EQ(bytesOf(*texture), (Bytes{0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC}));
}

TEST(PixelBufferTest, SetPixelFormatConvertsOrRefuses)
{
    const std::uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    ImageRefPtr image(new Image(pixels, 2, 1, PixelFormat::RGB888));
    image->setPixelFormat(PixelFormat::BGRA8888);
    // Red and blue change places and an alpha of 255 is added, since the source has none.
    EXPECT_EQ(bytesOf(*image), (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));
    EXPECT_THROW(image->setPixelFormat(PixelFormat::PALETTE8), UnsupportedPixelFormatException);
    EXPECT_THROW(image->setPixelFormat(PixelFormat(Channel(Channel::RED, 32, Channel::TYPE_FLOAT))),
                 UnsupportedPixelFormatException);
    EXPECT_EQ(image->getPixelFormat(), PixelFormat::BGRA8888) << "a refusal keeps the contents";
}

TEST(PixelBufferTest, FillWritesEveryLevel)
{
    ImageRefPtr image(new Image);
    image->create(PixelBufferFormat(4, 4, PixelFormat::RGB888, 0, PixelBufferFormat::FULL_MIPS), 0);
    image->fill(Color(1.0f, 0.5f, 0.0f));
    const Bytes bytes = bytesOf(*image);
    // The levels hold 16 + 4 + 1 = 21 pixels of 3 bytes. The green of 0.5 is 127.5 on the byte
    // scale and is expected as 128, so it is rounded up.
    ASSERT_EQ(bytes.size(), 21u * 3u);
    for (std::size_t i = 0; i < bytes.size(); i += 3)
        EXPECT_EQ(Bytes(bytes.begin() + i, bytes.begin() + i + 3), (Bytes{255, 128, 0})) << i;
}

TEST(PixelBufferTest, WriteRegionIsCutAtTheEdges)
{
    const Bytes zeros(20, 0);
    ImageRefPtr image(new Image(zeros.data(), 10, 2, PixelFormat::GRAYSCALE));
    const std::uint8_t source[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Of the 4x2 region at column 8, row 1, only columns 8 and 9 of the first row lie inside the
    // 10x2 image. They land at offsets 10 + 8 = 18 and 19 with the first two source bytes; the
    // rest of the source is skipped.
    image->writeRegion(8, 1, 4, 2, source, 4);
    const Bytes bytes = bytesOf(*image);
    EXPECT_EQ(bytes[18], 1);
    EXPECT_EQ(bytes[19], 2);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 18);
    image->writeRegion(10, 0, 1, 1, source, 1); // outside: nothing
    EXPECT_EQ(bytesOf(*image), bytes);
}

TEST(PixelBufferTest, PixelsSamplesAndGrayscale)
{
    const std::uint8_t pixels[] = {0, 0, 0, 255, 100, 200, 40, 255, 255, 255, 255, 255, 0, 0, 0, 0};
    // Top row: black and (100, 200, 40); bottom row: white and a fully transparent pixel. For the
    // first sample below, red is 0.25 * 100 = 25 in row 0 and 0.75 * 255 = 191.25 in row 1, and
    // the mean of 108.1 is stored as 108.
    ImageRefPtr image(new Image(pixels, 2, 2, PixelFormat::RGBA8888));
    EXPECT_EQ(image->getPixel(1, 0), (Pixel{100, 200, 40, 255}));
    EXPECT_EQ(image->getPixel(-1, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(image->getPixel(0, 2), (Pixel{0, 0, 0, 0}));
    // Column 0 and column 1 weighted 0.75 and 0.25, row 0 and 1 by halves.
    EXPECT_EQ(image->sampleBilinear(0.25f, 0.5f), (Pixel{108, 121, 101, 223}));
    EXPECT_EQ(image->sampleBilinear(1.5f, 0.0f), (Pixel{100, 200, 40, 255})) << "the edge stands in for its neighbour";
    // Truncation toward zero is inside; the neighbour at -1 reads as nothing.
    EXPECT_EQ(image->sampleBilinear(-0.5f, 0.0f), (Pixel{0, 0, 0, 128}));
    // Here the base column is 2, already past the last one, so the sample is empty. At 1.5 the
    // base column was 1, and only its neighbour lay outside.
    EXPECT_EQ(image->sampleBilinear(2.0f, 0.0f), (Pixel{0, 0, 0, 0}));

    ImageRefPtr gray(new Image);
    image->toGrayscale(*gray);
    EXPECT_EQ(gray->getPixelFormat(), PixelFormat::GRAYSCALE);
    // With the usual weights 0.299, 0.587 and 0.114 the second pixel comes to 151.86, so the
    // expected 151 fits a dropped fraction. Alpha does not survive, and the transparent black
    // pixel is plain 0.
    EXPECT_EQ(bytesOf(*gray), (Bytes{0, 151, 255, 0}));
}

TEST(PixelBufferTest, IteratorReadsAndWritesPixels)
{
    const std::uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    ImageRefPtr image(new Image(pixels, 2, 1, PixelFormat::BGR888));
    {
        // The iterator holds the lock, so the inner block is needed to destroy it before
        // isLocked() is checked. Pixels are exchanged in RGBA order whatever the storage: bytes 1,
        // 2, 3 in BGR read as 3, 2, 1, and writing 7, 8, 9 stores 9, 8, 7.
        PixelIterator it = image->pixels(PixelBuffer::LOCK_READ_WRITE);
        EXPECT_EQ(*it, (Pixel{3, 2, 1, 255}));
        ++it;
        it.set(Pixel{7, 8, 9, 255});
        ++it;
        EXPECT_TRUE(it.atEnd());
    }
    EXPECT_FALSE(image->isLocked());
    EXPECT_EQ(bytesOf(*image), (Bytes{1, 2, 3, 9, 8, 7}));
}

TEST(PixelBufferTest, CopiesKeepThePalette)
{
    Palette palette;
    const std::uint8_t entries[] = {10, 20, 30, 40, 50, 60};
    palette.load(entries, 2, PixelFormat::RGB888);
    const std::uint8_t indices[] = {1, 0};
    ImageRefPtr image(new Image);
    image->createFromPixels(PixelFormat::PALETTE8, 2, 1, indices, &palette);
    // Index 1 picks the second palette entry. The entries were loaded without alpha and read as
    // opaque.
    EXPECT_EQ(image->getPixel(0, 0), (Pixel{40, 50, 60, 255}));
    ImageRefPtr copy(new Image);
    copy->copyFrom(*image);
    EXPECT_EQ(copy->getPixel(1, 0), (Pixel{10, 20, 30, 255}));
    // Expanding the indices needs the palette, so this works only if copyFrom() brought it along
    // with the pixels.
    copy->setPixelFormat(PixelFormat::RGB888);
    EXPECT_EQ(bytesOf(*copy), (Bytes{40, 50, 60, 10, 20, 30}));
}

TEST(PixelBufferTest, OneFaceLoadsIntoACubeMapWithoutOverreading)
{
    class Cube : public Image
    {
    protected:
        PixelBufferFormat createImpl(const PixelBufferFormat& format, std::uint32_t) override
        {
            return PixelBufferFormat(PixelBufferFormat::DIMENSION_CUBE, format.getWidth(), format.getHeight(), 1,
                                     format);
        }
    };
    quarn::core::RefPtr<Cube> cube(new Cube);
    // Exactly one face of data. Reading six faces' worth, as the size of the cube buffer suggests,
    // would run 20 bytes past this array; those bytes are expected to be zero in the buffer
    // instead.
    const std::uint8_t face[] = {1, 2, 3, 4};
    cube->setContents(face, PixelBufferFormat(2, 2, PixelFormat::GRAYSCALE), nullptr, 0);
    const Bytes bytes = bytesOf(*cube);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(std::count(bytes.begin() + 4, bytes.end(), 0), 20);
}

} // namespace
