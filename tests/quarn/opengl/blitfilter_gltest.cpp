/*
 * Blits a tiny picture into an off-screen target and compares the 64 pixels read back with the
 * stretched picture, which pins down placement, row order and alpha. The target is cleared first
 * so that untouched pixels are known to be zero. The display's viewport and the state cache's
 * invalidation count are recorded before the blit, and comparing them afterwards shows what it
 * restored and what it made the cache forget.
 */
#include "quarn/graphics/filters/blitfilter.h"

#include <gtest/gtest.h>

#include "quarn/graphics/dynamictexture.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/texturerendertarget.h"
#include "tests/quarn/opengl/windowdisplaytest.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::Color;
using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::graphics::PixelBuffer;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;
using quarn::graphics::Viewport;
using quarn::graphics::filters::BlitFilter;

class BlitFilterDisplayTest : public test::WindowDisplayTest
{
};

// A 2 x 2 picture, top row red and green, bottom row blue and half-clear
// white, stretched over 4 x 2 pixels at (2, 4) of an 8 x 8 target.
TEST_F(BlitFilterDisplayTest, ThePictureIsDrawnIntoItsRectangleTheRightWayUp)
{
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    ImageRefPtr picture(new Image(pixels, PixelBufferFormat(2, 2, PixelFormat::RGBA8888), nullptr));
    quarn::graphics::TextureRenderTargetRefPtr target(
        quarn::graphics::TextureRenderTarget::createTextureRenderTarget());
    ASSERT_TRUE(target);
    quarn::graphics::DynamicTextureRefPtr canvas(new quarn::graphics::DynamicTexture(PixelFormat::RGBA8888));
    canvas->create(8, 8, PixelFormat::RGBA8888, 0);
    ASSERT_TRUE(target->addTextureIfSupported(canvas.get()));
    target->bind();
    target->clear(quarn::graphics::Display::CLEAR_FRAME_BUFFER, Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    target->unbind();

    // Neither the origin nor the size matches the 8 x 8 target or the blit rectangle, so a blit
    // that left its own viewport behind would show up below.
    const Viewport before(1, 2, 20, 10);
    m_display->setViewport(before);
    const std::uint32_t invalidations = m_display->renderStateCache().getInvalidationCount();
    quarn::core::RefPtr<BlitFilter> blit(new BlitFilter(picture, 2, 4, 4, 2));
    blit->blitOnDisplay(*target, canvas->getPixelBuffer());
    EXPECT_EQ(m_display->getViewport(), before);
    EXPECT_GT(m_display->renderStateCache().getInvalidationCount(), invalidations)
        << "the states were forgotten";

    ImageRefPtr result(new Image());
    target->readPixels(*result);
    ASSERT_TRUE(result->getFormat().isFlipped()) << "rows are counted from the bottom";
    using Pixel = PixelBuffer::Pixel;
    // Row 0 is the bottom one, so the rectangle's y range 4 to 5 meets the picture's lower row
    // first: (3, 4) is blue and (3, 5) is red. Each source pixel covers two columns.
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 8; ++x) {
            Pixel expected{0, 0, 0, 0};
            // White keeps 255 in its colour channels beside alpha 128, so the blit copies the
            // texel; weighting by alpha would have darkened it over the cleared target.
            if (x >= 2 && x < 6 && y == 4)
                expected = x < 4 ? Pixel{0, 0, 255, 255} : Pixel{255, 255, 255, 128};
            else if (x >= 2 && x < 6 && y == 5)
                expected = x < 4 ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 255};
            EXPECT_EQ(result->getPixel(x, y), expected) << x << ", " << y;
        }
}

} // namespace
} // namespace quarn::opengl
