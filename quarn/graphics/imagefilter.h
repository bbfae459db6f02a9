#pragma once

#include <cstdint>

#include "quarn/graphics/pixelbufferformat.h"

namespace quarn::graphics {

class PixelBuffer;

// A filter that may change the size and layout of a buffer (mip generation,
// scaling).
class ImageFilter
{
public:
    virtual ~ImageFilter() = default;

    // Filters the buffer in place.
    void apply(PixelBuffer& buffer);
    // Creates the target with the filtered source.
    void filterInto(const PixelBuffer& source, PixelBuffer& target);

protected:
    virtual void filterImpl(const std::uint8_t* source, const PixelBufferFormat& sourceFormat, std::uint8_t* target,
                            const PixelBufferFormat& targetFormat) = 0;
    // The pixel format to work in (starts as the source's) and the target's
    // format; false when there is nothing to do.
    virtual bool setupFormats(const PixelBufferFormat& source, PixelFormat& pixelFormat,
                              PixelBufferFormat& target) = 0;
};

} // namespace quarn::graphics
