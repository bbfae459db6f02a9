#pragma once

#include "quarn/graphics/imagefilter.h"

namespace quarn::graphics::filters {

// Appends mip levels, each the 2x2 box average of the one before.
class MipmapGenerator : public ImageFilter
{
public:
    // How many levels to generate; -1 for the full chain.
    explicit MipmapGenerator(int levels = -1) : m_levels(levels) {}

protected:
    void filterImpl(const std::uint8_t* source, const PixelBufferFormat& sourceFormat, std::uint8_t* target,
                    const PixelBufferFormat& targetFormat) override;
    bool setupFormats(const PixelBufferFormat& source, PixelFormat& pixelFormat, PixelBufferFormat& target) override;

private:
    std::int32_t m_levels;
};

} // namespace quarn::graphics::filters
