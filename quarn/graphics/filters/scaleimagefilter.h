/*
 * Holds a target width and height that the constructor takes and no setter changes, for two
 * ImageFilter hooks: setupFormats, which hands back formats and a bool, and filterImpl, which gets
 * the source and target bytes.
 */
#pragma once

#include "quarn/graphics/imagefilter.h"

namespace quarn::graphics::filters {

// Nearest-neighbour scaling to a fixed size.
class ScaleImageFilter : public ImageFilter
{
public:
    ScaleImageFilter(std::uint32_t width, std::uint32_t height) : m_width(width), m_height(height) {}

protected:
    void filterImpl(const std::uint8_t* source, const PixelBufferFormat& sourceFormat, std::uint8_t* target,
                    const PixelBufferFormat& targetFormat) override;
    bool setupFormats(const PixelBufferFormat& source, PixelFormat& pixelFormat, PixelBufferFormat& target) override;

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
};

} // namespace quarn::graphics::filters
