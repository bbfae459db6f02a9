#pragma once

#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelfilter.h"

namespace quarn::graphics::filters {

// Copies an image into a rectangle of the target; bytes equal to the key
// byte are not copied.
class BlitFilter : public GPUPixelFilter
{
public:
    BlitFilter(const ImageRefPtr& image, std::uint32_t x, std::uint32_t y, std::uint32_t width = 0,
               std::uint32_t height = 0, std::int32_t keyByte = -1)
        : m_image(image), m_keyByte(keyByte), m_x(x), m_y(y), m_width(width), m_height(height)
    {
    }

protected:
    void filterImpl(const std::uint8_t* source, std::uint8_t* target, const PixelBufferFormat& format) override;

private:
    ImageRefPtr m_image;
    std::int32_t m_keyByte;
    std::uint32_t m_x;
    std::uint32_t m_y;
    std::uint32_t m_width;
    std::uint32_t m_height;
};

} // namespace quarn::graphics::filters
