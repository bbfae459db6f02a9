#pragma once

#include "quarn/graphics/pixelfilter.h"

namespace quarn::graphics::filters {

// R, G and B become (value x A) >> 8.
class PremultiplyAlphaFilter : public PixelFilter
{
protected:
    void filterImpl(const std::uint8_t* source, std::uint8_t* target, const PixelBufferFormat& format) override;
};

} // namespace quarn::graphics::filters
