#pragma once

#include <cstdint>

#include "quarn/core/refcounted.h"
#include "quarn/graphics/pixelformat.h"

namespace quarn::graphics {

class Palette;

// Converts single pixels between two unsigned-integer formats of a known
// channel shape (luminance, palette, alpha, luminance-alpha, RGB, RGBA).
class PixelConverter : public quarn::core::RefCounted
{
public:
    virtual void convertPixel(const void* source, void* target, const Palette* palette) = 0;
    // Converts count pixels packed one after the other.
    virtual void convertPixels(const std::uint8_t* source, std::uint32_t sourceStep, std::uint8_t* target,
                               std::uint32_t targetStep, std::uint32_t count, const Palette* palette);

    // The direct converter for the pair, or null when there is none.
    static quarn::core::RefPtr<PixelConverter> create(const PixelFormat& source, const PixelFormat& target);
};

using PixelConverterRefPtr = quarn::core::RefPtr<PixelConverter>;

} // namespace quarn::graphics
