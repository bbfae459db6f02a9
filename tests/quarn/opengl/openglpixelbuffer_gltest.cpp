/*
 * Sends known bytes into OpenGL textures through a pixel buffer and reads them back through a
 * lock, then compares the two. The usual path is made-up bytes, a buffer from the display,
 * setContents, and a read lock that fetches the texture. Images given top-down come back
 * bottom-up, so those comparisons turn the rows first. Some tests also query OpenGL itself, or
 * overwrite the display's capabilities to imitate another driver. The live texture count and the
 * memory statistic go beyond one buffer, so tests compare them with an earlier value or require
 * zero first.
 */
#include "quarn/opengl/openglpixelbuffer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/core/stats/stat.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelbufferformat.h"
#include "quarn/graphics/texture.h"
#include "tests/quarn/opengl/windowdisplaytest.h"
#include "tests/support/logcapture.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::Image;
using quarn::graphics::PixelBuffer;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;

// A width x height image whose bytes count up from `seed`.
std::vector<std::uint8_t> makePixels(std::uint32_t width, std::uint32_t height, const PixelFormat& format,
                                     std::uint8_t seed = 1)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * format.getBytesPerPixel());
    // Steps of 7 wrap at 256: from seed 1 the bytes run 1, 8, 15 and on to 253, then 4. Because 7
    // is odd, 256 bytes in a row are all different, so a shifted or swapped pixel shows up.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(seed + i * 7);
    return bytes;
}

// The rows in the other order: textures keep them bottom-up.
std::vector<std::uint8_t> flipRows(const std::vector<std::uint8_t>& bytes, std::uint32_t rowBytes)
{
    std::vector<std::uint8_t> flipped(bytes.size());
    // rowBytes must be above zero and divide the size evenly. An 8 x 4 RGB888 image has 96 bytes
    // in rows of 24, which gives 4 rows, and row 0 is filled from offset 72.
    const std::size_t rows = bytes.size() / rowBytes;
    for (std::size_t row = 0; row < rows; ++row)
        std::memcpy(&flipped[row * rowBytes], &bytes[(rows - 1 - row) * rowBytes], rowBytes);
    return flipped;
}

// Copies the whole buffer out under a read lock. The vector is built before the lock's destructor
// runs, so the pointer from bytes() is still good during the copy.
std::vector<std::uint8_t> readAll(const PixelBuffer& buffer)
{
    const PixelBuffer::ReadLock lock(buffer);
    return std::vector<std::uint8_t>(lock.bytes(), lock.bytes() + buffer.getSizeInBytes());
}

class OpenGLPixelBufferTest : public test::WindowDisplayTest
{
protected:
    // Narrows the display's buffer to the OpenGL class, because the tests use OpenGL members such
    // as getTexture.
    OpenGLPixelBufferRefPtr makeBuffer(quarn::graphics::Display::Usage usage = PixelBuffer::USAGE_STATIC)
    {
        auto* buffer = dynamic_cast<OpenGLPixelBuffer*>(m_display->createPixelBuffer(usage));
        return OpenGLPixelBufferRefPtr(buffer);
    }

    // Loads the pixels into a new buffer without mip levels.
    OpenGLPixelBufferRefPtr load(const std::vector<std::uint8_t>& bytes, std::uint32_t width,
                                 std::uint32_t height, const PixelFormat& format)
    {
        OpenGLPixelBufferRefPtr buffer = makeBuffer();
        // setContents gets a bare pointer without a length, so bytes must hold at least width *
        // height pixels of this format.
        buffer->setContents(bytes.data(), PixelBufferFormat(width, height, format), nullptr,
                            PixelBuffer::FLAG_NO_MIPMAPS);
        return buffer;
    }
};

TEST_F(OpenGLPixelBufferTest, UploadedPixelsReadBackInSeveralFormats)
{
    struct Case
    {
        const PixelFormat& format;
        unsigned internalFormat;
    };
    // Alpha-only pixels (a DDS A8 file) go up and come back like the others.
    const PixelFormat alpha8(quarn::graphics::Channel(quarn::graphics::Channel::ALPHA, 8,
                                                      quarn::graphics::Channel::TYPE_UNSIGNED));
    // RGB888 and BGR888 share GL_RGB8: the internal format does not record the channel order, so
    // the buffer has to remember it for reading back.
    const Case cases[] = {{alpha8, GL_ALPHA8},
                          {PixelFormat::RGB888, GL_RGB8},
                          {PixelFormat::RGBA8888, GL_RGBA8},
                          {PixelFormat::BGR888, GL_RGB8},
                          {PixelFormat::GRAYSCALE, GL_LUMINANCE8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toString());
        // Eight pixels make rows of 24 bytes for RGB888 and 32 for RGBA8888. Both are multiples of
        // 4, OpenGL's default row alignment, so no padding is involved.
        const auto pixels = makePixels(8, 4, c.format);
        OpenGLPixelBufferRefPtr buffer = load(pixels, 8, 4, c.format);
        EXPECT_NE(buffer->getTexture(), 0u);
        EXPECT_EQ(buffer->getGLFormat().internalFormat, c.internalFormat);
        EXPECT_EQ(buffer->getPixelFormat(), c.format);
        EXPECT_TRUE(buffer->getFormat().isFlipped());
        // Only the size stays in system memory.
        EXPECT_EQ(buffer->getData(), nullptr);
        EXPECT_EQ(readAll(*buffer), flipRows(pixels, 8 * c.format.getBytesPerPixel()));
    }
}

TEST_F(OpenGLPixelBufferTest, TheSRGBFlagChoosesTheSRGBInternalFormat)
{
    if (!caps().has(OpenGLDisplayCaps::OGL_EXT_TEXTURE_SRGB))
        GTEST_SKIP() << "needs EXT_texture_sRGB";
    const auto pixels = makePixels(4, 4, PixelFormat::RGBA8888);
    OpenGLPixelBufferRefPtr buffer = makeBuffer();
    buffer->setContents(pixels.data(), PixelBufferFormat(4, 4, PixelFormat::RGBA8888), nullptr,
                        PixelBuffer::FLAG_NO_MIPMAPS | OpenGLPixelBuffer::FLAG_SRGB);
    EXPECT_EQ(buffer->getGLFormat().internalFormat, unsigned(GL_SRGB8_ALPHA8_EXT));
    EXPECT_EQ(buffer->getPixelFormat(), PixelFormat::RGBA8888);
    // Stored as given: the conversion happens when the texture is sampled.
    EXPECT_EQ(readAll(*buffer), flipRows(pixels, 16));
}

TEST_F(OpenGLPixelBufferTest, LinesAndVolumesRoundTrip)
{
    const PixelBufferFormat line(8, PixelFormat::RGB888);
    // Given bottom-up already, as volumes are stored.
    const PixelBufferFormat volume(4, 4, 4, PixelFormat::RGBA8888, 0, true);
    // Neither case has its rows turned for the comparison: a line has a single row and the volume
    // is declared bottom-up, so both must return exactly the bytes given.
    const std::pair<const PixelBufferFormat*, unsigned> cases[] = {{&line, GL_TEXTURE_1D},
                                                                   {&volume, GL_TEXTURE_3D}};
    for (const auto& [format, target] : cases) {
        SCOPED_TRACE(format->toString());
        std::vector<std::uint8_t> pixels(format->getByteSize());
        // The volume has 4 * 4 * 4 pixels of 4 bytes, 256 bytes in all. The odd step 5 gives each
        // of them its own value, so a misplaced slice or row cannot go unnoticed.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint8_t(i * 5 + 1);
        OpenGLPixelBufferRefPtr buffer = makeBuffer();
        buffer->setContents(pixels.data(), *format, nullptr, PixelBuffer::FLAG_NO_MIPMAPS);
        EXPECT_EQ(buffer->getTarget(), target);
        EXPECT_EQ(readAll(*buffer), pixels);
    }
}

TEST_F(OpenGLPixelBufferTest, CubeMapsKeepTheirSixFaces)
{
    const PixelBufferFormat format(PixelBufferFormat::DIMENSION_CUBE, 4, 4, 1, PixelFormat::RGBA8888);
    std::vector<std::uint8_t> pixels(format.getByteSize());
    // A face is 4 * 4 * 4 = 64 bytes, so i / 64 adds the face number. Without it the pattern would
    // repeat after 256 bytes and face 4 would equal face 0; with it face 4 begins with 768 + 4,
    // which wraps to 4, while face 0 begins with 0.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 3 + i / 64);
    OpenGLPixelBufferRefPtr buffer = makeBuffer();
    buffer->setContents(pixels.data(), format, nullptr, PixelBuffer::FLAG_NO_MIPMAPS);
    EXPECT_EQ(buffer->getTarget(), unsigned(GL_TEXTURE_CUBE_MAP));
    // Cube faces stay in the row order they were given, unlike plain images, so the bytes are
    // compared without turning them.
    EXPECT_FALSE(buffer->getFormat().isFlipped());
    EXPECT_EQ(readAll(*buffer), pixels);
}

TEST_F(OpenGLPixelBufferTest, SizesBecomePowersOfTwoOnlyWithoutDriverSupport)
{
    // Fixed limits replace the driver's own, so the expected sizes hold on any machine.
    caps().maxTextureSize = 2048;
    caps().nonPowerOfTwoTextures = true;
    OpenGLPixelBufferRefPtr buffer = makeBuffer();
    buffer->create(PixelBufferFormat(300, 200, PixelFormat::RGB888), PixelBuffer::FLAG_NO_MIPMAPS);
    EXPECT_EQ(buffer->getWidth(), 300u);
    EXPECT_EQ(buffer->getHeight(), 200u);

    caps().nonPowerOfTwoTextures = false;
    const std::uint32_t requested[][2] = {{300, 200}, {1, 1}, {3000, 5}};
    // Sizes round up to a power of two, 300 to 512 and 5 to 8, with 2 as the smallest result here
    // even for 1. 3000 would round up to 4096, but the limit set above holds it at 2048.
    const std::uint32_t expected[][2] = {{512, 256}, {2, 2}, {2048, 8}};
    for (int i = 0; i < 3; ++i) {
        OpenGLPixelBufferRefPtr adapted = makeBuffer();
        adapted->create(PixelBufferFormat(requested[i][0], requested[i][1], PixelFormat::RGB888),
                        PixelBuffer::FLAG_NO_MIPMAPS);
        EXPECT_EQ(adapted->getWidth(), expected[i][0]) << i;
        EXPECT_EQ(adapted->getHeight(), expected[i][1]) << i;
        // Asks OpenGL for the width of level 0, since the buffer could report the adapted size and
        // still have made the texture with the requested one.
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, adapted->getTexture());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(width, GLint(expected[i][0])) << i;
    }
}

TEST_F(OpenGLPixelBufferTest, LocksReadBackOnlyWhatTheyRead)
{
    const auto pixels = makePixels(4, 4, PixelFormat::RGBA8888);
    OpenGLPixelBufferRefPtr buffer = load(pixels, 4, 4, PixelFormat::RGBA8888);
    {
        // A writing lock starts from a fresh block, not the texture.
        const PixelBuffer::WriteLock lock(*buffer, PixelBuffer::LOCK_WRITE);
        std::memset(lock.bytes(), 0x42, buffer->getSizeInBytes());
    }
    // Leaving the block released the lock, which uploads the 64 bytes and drops the system copy.
    EXPECT_EQ(buffer->getData(), nullptr);
    EXPECT_EQ(readAll(*buffer), std::vector<std::uint8_t>(pixels.size(), 0x42));
    glBindTexture(GL_TEXTURE_2D, buffer->getTexture());
    // OpenGL's default for this parameter is 1000. A texture with only level 0 would then be
    // incomplete under a mipmapping filter, so the buffer must have lowered it to 0. Starting from
    // -1 makes an unanswered query fail.
    GLint maxLevel = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(maxLevel, 0);

    // Read-write keeps what it did not change.
    const std::uint8_t red[4] = {255, 0, 0, 255};
    buffer->writeRegion(1, 1, 1, 1, red, 4);
    const auto after = readAll(*buffer);
    // Pixel (1, 1) of a 4-pixel row starts at byte (1 * 4 + 1) * 4 = 20. Byte 0 lies outside the
    // region and keeps 0x42 only if the old texture was fetched before the write.
    EXPECT_EQ(after[(1 * 4 + 1) * 4], 255);
    EXPECT_EQ(after[0], 0x42);
}

TEST_F(OpenGLPixelBufferTest, NestedLocksShareOneBlockAndUploadOnce)
{
    OpenGLPixelBufferRefPtr buffer = load(makePixels(4, 4, PixelFormat::RGB888), 4, 4, PixelFormat::RGB888);
    auto* outer = static_cast<std::uint8_t*>(buffer->lock(PixelBuffer::LOCK_WRITE, 0, buffer->getCount()));
    std::memset(outer, 7, buffer->getSizeInBytes());
    // Asks for one pixel from pixel 2 on. At 3 bytes a pixel that is 6 bytes into the outer block,
    // and the 7 found there has not been uploaded yet.
    const auto* inner = static_cast<const std::uint8_t*>(buffer->lock(PixelBuffer::LOCK_READ, 2, 1));
    // The inner lock neither moves the block nor reads the texture over it.
    EXPECT_EQ(inner, outer + 2 * 3);
    EXPECT_EQ(inner[0], 7);
    // Ends only the inner lock. The block must survive it, because the outer lock still hands out
    // its address.
    buffer->unlock();
    EXPECT_EQ(buffer->getData(), outer);
    // Written after the first unlock, so the 9 can reach the texture only if the upload waits for
    // the last one.
    outer[0] = 9;
    buffer->unlock();
    const auto back = readAll(*buffer);
    EXPECT_EQ(back[0], 9);
    EXPECT_EQ(back[1], 7);
}

TEST_F(OpenGLPixelBufferTest, UncompileKeepsThePixelsAndBindMakesTheTextureAgain)
{
    const auto pixels = makePixels(8, 8, PixelFormat::RGB888);
    OpenGLPixelBufferRefPtr buffer = load(pixels, 8, 8, PixelFormat::RGB888);
    // The count covers the textures of all buffers, so the test looks at the difference and not at
    // a fixed number.
    const std::size_t live = OpenGLPixelBuffer::getLiveTextureCount();
    // Fetches the pixels into system memory before the texture goes. From here the system copy is
    // the only one, which is why a read lock must not free it.
    buffer->uncompile();
    EXPECT_FALSE(buffer->isCompiled());
    EXPECT_EQ(buffer->getTexture(), 0u);
    EXPECT_EQ(OpenGLPixelBuffer::getLiveTextureCount(), live - 1);
    ASSERT_NE(buffer->getData(), nullptr);
    // Locking the kept copy does not lose it.
    EXPECT_EQ(readAll(*buffer), flipRows(pixels, 24));
    ASSERT_NE(buffer->getData(), nullptr);

    // Binding builds the texture from the kept copy, after which that copy is dropped again.
    buffer->bind(0);
    buffer->unbind();
    EXPECT_TRUE(buffer->isCompiled());
    EXPECT_NE(buffer->getTexture(), 0u);
    EXPECT_EQ(buffer->getData(), nullptr);
    EXPECT_EQ(readAll(*buffer), flipRows(pixels, 24));
}

TEST_F(OpenGLPixelBufferTest, TextureMemoryIsCounted)
{
    auto& memory = m_display->getStatistics().textureMemory();
    // The statistic belongs to the display and may not start at zero, so the checks add to this
    // value. One 16 x 16 RGBA8888 texture adds 1024 bytes.
    const float before = memory.getValue();
    {
        OpenGLPixelBufferRefPtr buffer =
            load(makePixels(16, 16, PixelFormat::RGBA8888), 16, 16, PixelFormat::RGBA8888);
        EXPECT_EQ(memory.getValue(), before + 16 * 16 * 4);
        // The texture made again from the kept copy counts again, so that
        // destroying it later leaves the total where it started.
        buffer->uncompile();
        EXPECT_EQ(memory.getValue(), before);
        buffer->bind(0);
        buffer->unbind();
        EXPECT_EQ(memory.getValue(), before + 16 * 16 * 4);
    }
    EXPECT_EQ(memory.getValue(), before);
}

TEST_F(OpenGLPixelBufferTest, MipLevelsAreGeneratedForStaticTextures)
{
    OpenGLPixelBufferRefPtr buffer = makeBuffer();
    const auto pixels = makePixels(8, 8, PixelFormat::RGB888);
    buffer->setContents(pixels.data(), PixelBufferFormat(8, 8, PixelFormat::RGB888), nullptr, 0);
    // The count leaves out the base level: 8 x 8 is followed by 4, 2 and 1, so 3 levels, and level
    // 3 is one pixel wide.
    EXPECT_EQ(buffer->getFormat().getMipCount(), 3u);
    // Which method is picked depends on the driver, so only the absence of one is ruled out.
    EXPECT_NE(buffer->getMipmapMethod(), OpenGLPixelBuffer::MIPMAP_METHOD_NONE);
    glBindTexture(GL_TEXTURE_2D, buffer->getTexture());
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(width, 1);

    // The same pixels and flags with dynamic usage get no levels, so the usage alone decides.
    OpenGLPixelBufferRefPtr dynamic = makeBuffer(PixelBuffer::USAGE_DYNAMIC);
    dynamic->setContents(pixels.data(), PixelBufferFormat(8, 8, PixelFormat::RGB888), nullptr, 0);
    EXPECT_EQ(dynamic->getFormat().getMipCount(), 0u);
}

TEST_F(OpenGLPixelBufferTest, CompressedBlocksGoUpAndComeBackAsTheyAre)
{
    if (!caps().has(OpenGLDisplayCaps::OGL_EXT_TEXTURE_COMPRESSION_S3TC))
        GTEST_SKIP() << "needs EXT_texture_compression_s3tc";
    // Two DXT1 blocks: 8 x 4 pixels, already bottom-up.
    const std::vector<std::uint8_t> blocks = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF,
                                              0xE0, 0x07, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00};
    OpenGLPixelBufferRefPtr buffer = makeBuffer();
    // The flags do not forbid mip levels, yet the method below is NONE because the format is
    // compressed. A DXT1 block covers 4 x 4 pixels in 8 bytes, hence 16 bytes for this image.
    buffer->setContents(blocks.data(), PixelBufferFormat(8, 4, PixelFormat::COMPRESSED_DXT1, 0, 0, true),
                        nullptr, 0);
    EXPECT_EQ(buffer->getGLFormat().internalFormat, unsigned(GL_COMPRESSED_RGB_S3TC_DXT1_EXT));
    EXPECT_EQ(buffer->getMipmapMethod(), OpenGLPixelBuffer::MIPMAP_METHOD_NONE);
    EXPECT_EQ(readAll(*buffer), blocks);
}

TEST_F(OpenGLPixelBufferTest, S3TCWithoutTheExtensionIsRefused)
{
    // Switched off whatever the driver offers. General compression support stays on, so the
    // refusal can only be due to the missing S3TC extension.
    caps().extensions[OpenGLDisplayCaps::OGL_EXT_TEXTURE_COMPRESSION_S3TC] = false;
    caps().extensions[OpenGLDisplayCaps::OGL_ARB_TEXTURE_COMPRESSION] = true;
    OpenGLPixelBufferRefPtr buffer = makeBuffer();
    try {
        buffer->create(PixelBufferFormat(8, 8, PixelFormat::COMPRESSED_DXT1), 0);
        // FAIL returns from the test and throws nothing, so the handler below does not catch it.
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("EXT_texture_compression_s3tc not supported!"),
                  std::string::npos);
    }
}

TEST_F(OpenGLPixelBufferTest, DeletingTheLastTextureIsLoggedOnce)
{
    // Other tests' textures are gone with their buffers.
    ASSERT_EQ(OpenGLPixelBuffer::getLiveTextureCount(), 0u);
    OpenGLPixelBufferRefPtr first = load(makePixels(2, 2, PixelFormat::RGB888), 2, 2, PixelFormat::RGB888);
    OpenGLPixelBufferRefPtr second = load(makePixels(2, 2, PixelFormat::RGB888), 2, 2, PixelFormat::RGB888);
    // Capturing starts once both textures exist, so only what their deletion logs is examined.
    quarn::test::LogCapture log;
    first = nullptr;
    EXPECT_FALSE(log.contains("All OpenGL texture objects deleted"));
    second = nullptr;
    EXPECT_EQ(log.count("All OpenGL texture objects deleted"), 1u);
}

TEST_F(OpenGLPixelBufferTest, TexturesOfTheDisplayUseItsPixelBuffers)
{
    const auto pixels = makePixels(4, 2, PixelFormat::RGBA8888);
    quarn::core::RefPtr<Image> image(new Image(pixels.data(), 4, 2, PixelFormat::RGBA8888));
    quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture(*m_display));
    texture->copyFrom(*image, PixelBuffer::FLAG_NO_MIPMAPS);
    // The texture chose this buffer itself through the display. The cast shows that it is the
    // OpenGL kind, and a null result stops the test before it is used.
    auto* buffer = dynamic_cast<OpenGLPixelBuffer*>(texture->getPixelBuffer());
    ASSERT_NE(buffer, nullptr);
    EXPECT_NE(buffer->getTexture(), 0u);
    EXPECT_EQ(readAll(*buffer), flipRows(pixels, 16));
}

} // namespace
} // namespace quarn::opengl
