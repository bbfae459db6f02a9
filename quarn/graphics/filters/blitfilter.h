#pragma once

#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/pixelfilter.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::graphics::filters {

// Copies an image into a rectangle of the target; bytes equal to the key
// byte are not copied. On the display the image is drawn as a textured quad
// into a render target instead.
class BlitFilter : public GPUPixelFilter
{
public:
    BlitFilter(const ImageRefPtr& image, std::uint32_t x, std::uint32_t y, std::uint32_t width = 0,
               std::uint32_t height = 0, std::int32_t keyByte = -1)
        : m_image(image), m_keyByte(keyByte), m_x(x), m_y(y), m_width(width), m_height(height)
    {
    }

    // Draws the image into the target's rectangle at (x, y), counted from
    // the target's bottom row, of the filter's width and height (0: the
    // image's), stretched to it and sampled nearest. The pixels are those
    // the target draws into. The key byte plays no part here. Every render
    // state the display had in effect is forgotten afterwards, and its
    // viewport and matrices are as they were.
    void blitOnDisplay(RenderTarget& target, PixelBuffer* pixels);

    RenderTarget* getRenderTarget() const { return m_renderTarget.get(); }
    PixelBuffer* getPixelData() const { return m_pixelData.get(); }

protected:
    void filterImpl(const std::uint8_t* source, std::uint8_t* target, const PixelBufferFormat& format) override;
    void filterOnDisplayImpl() override;

private:
    // Four corners of the whole viewport as a strip, with the texture's
    // bottom row at the bottom.
    void createQuad();

    PixelBufferRefPtr m_pixelData;
    RenderTargetRefPtr m_renderTarget;
    VertexBufferRefPtr m_quad;
    ImageRefPtr m_image;
    std::int32_t m_keyByte;
    std::uint32_t m_x;
    std::uint32_t m_y;
    std::uint32_t m_width;
    std::uint32_t m_height;
};

} // namespace quarn::graphics::filters
