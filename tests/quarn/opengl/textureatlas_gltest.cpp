/*
 * Bakes the same pictures into two texture atlases, one drawn by the open display and one composed
 * in memory, and requires equal placements and identical bytes. The display path runs first,
 * because the window display is then replaced by a null display to force the other path. Checks
 * along the way make sure that the display really drew and that some picture was scaled down,
 * since the comparison would prove little without either.
 */
#include "quarn/graphics/textureatlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "quarn/graphics/image.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/renderstatecache.h"
#include "tests/quarn/opengl/windowdisplaytest.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::graphics::PixelBuffer;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;
using quarn::graphics::TextureAtlas;
using quarn::graphics::TextureRefPtr;

class TextureAtlasDisplayTest : public test::WindowDisplayTest
{
protected:
    // Every byte differs from its neighbours, alpha included, so a pixel
    // drawn from the wrong texel, row or picture shows.
    static TextureRefPtr picture(std::uint32_t width, std::uint32_t height, const PixelFormat& format,
                                 bool bottomUp, std::uint8_t seed)
    {
        ImageRefPtr image(new Image());
        image->create(PixelBufferFormat(width, height, format, 0, 0, bottomUp), 0);
        {
            const PixelBuffer::WriteLock lock(*image, quarn::core::BufferBase::LOCK_WRITE);
            // The sum wraps at 256, and neighbours differ by 37, or by 38 where i / 5 steps. With
            // seed 1, bytes 3, 4 and 5 are 112, 149 and 187.
            for (std::uint32_t i = 0; i < image->getFormat().getByteSize(); ++i)
                lock.bytes()[i] = std::uint8_t(seed + i * 37 + i / 5);
        }
        return TextureRefPtr(new quarn::graphics::Texture(image.get()));
    }

    // The copy is made while the lock is held, so the result stays valid after the buffer is
    // unlocked.
    static std::vector<std::uint8_t> bytes(const PixelBuffer& buffer)
    {
        const PixelBuffer::ReadLock lock(buffer);
        return std::vector<std::uint8_t>(lock.bytes(), lock.bytes() + buffer.getFormat().getByteSize());
    }
};

// Pictures of both row orders and of three pixel formats, some halved to
// fit, baked once on the display and once by the processor.
TEST_F(TextureAtlasDisplayTest, TheDisplayBakesTheSameAtlasAsTheProcessor)
{
    // The pictures cover 6675 pixels in total and the atlas has 4096, so they cannot all fit at
    // full size.
    const std::vector<TextureRefPtr> pictures = {
        picture(64, 32, PixelFormat::RGBA8888, false, 1), picture(48, 48, PixelFormat::RGBA8888, true, 2),
        picture(32, 32, PixelFormat::RGB888, true, 3),    picture(20, 12, PixelFormat::BGRA8888, false, 4),
        picture(32, 32, PixelFormat::RGBA8888, false, 5), picture(7, 5, PixelFormat::RGB888, false, 6)};
    TextureAtlas onDisplay;
    TextureAtlas inMemory;
    for (const TextureRefPtr& texture : pictures) {
        onDisplay.addTexture(*texture);
        inMemory.addTexture(*texture);
    }

    ImageRefPtr drawn(new Image());
    // The counter has to be read before baking. Its growth is the evidence that the display did
    // the drawing and not the memory path.
    const std::uint32_t invalidations = m_display->renderStateCache().getInvalidationCount();
    ASSERT_TRUE(onDisplay.bake(64, 64, PixelFormat::RGBA8888, drawn.get()));
    ASSERT_GT(m_display->renderStateCache().getInvalidationCount(), invalidations)
        << "the display drew nothing";

    // Without an open display the atlas is composed in memory.
    quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay());
    ImageRefPtr copied(new Image());
    ASSERT_TRUE(inMemory.bake(64, 64, PixelFormat::RGBA8888, copied.get()));

    int halved = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& a = *onDisplay.getEntries()[i]->placement;
        const auto& b = *inMemory.getEntries()[i]->placement;
        EXPECT_EQ((std::vector<int>{a.x0, a.y0, a.x1, a.y1}), (std::vector<int>{b.x0, b.y0, b.x1, b.y1}))
            << i;
        halved += inMemory.getEntries()[i]->resizeCount;
    }
    EXPECT_GT(halved, 0) << "no picture was drawn scaled down";
    EXPECT_EQ(drawn->getFormat().toString(), copied->getFormat().toString());
    EXPECT_EQ(drawn->getFormat().isFlipped(), copied->getFormat().isFlipped());
    const std::vector<std::uint8_t> display = bytes(*drawn);
    const std::vector<std::uint8_t> memory = bytes(*copied);
    ASSERT_EQ(display.size(), memory.size());
    std::size_t differing = 0;
    std::size_t first = 0;
    // Walking backwards leaves the lowest differing index in first, which the message reports as a
    // pixel by dividing by the four bytes of RGBA8888.
    for (std::size_t i = display.size(); i-- > 0;)
        if (display[i] != memory[i]) {
            ++differing;
            first = i;
        }
    EXPECT_EQ(differing, 0u) << "first at pixel " << first / 4 << ": " << int(display[first]) << " against "
                             << int(memory[first]);
}

} // namespace
} // namespace quarn::opengl
