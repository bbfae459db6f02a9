#pragma once

#include <cstdint>

#include "quarn/core/refcounted.h"
#include "quarn/graphics/pixelbufferformat.h"

namespace quarn::graphics {

class PixelBuffer;

// A filter that keeps the layout of a buffer and works pixel by pixel or row
// by row (flipping, premultiplying, combining, blitting).
class PixelFilter : public quarn::core::RefCounted
{
public:
    void apply(PixelBuffer& buffer);
    void filterInto(const PixelBuffer& source, PixelBuffer& target);

protected:
    // The pixel format to work in (in and out); false when there is nothing
    // to do. The base refuses invalid and block-compressed formats.
    virtual bool setupPixelFormat(PixelFormat& format);
    // The target has the source's layout and has to be written whole.
    virtual void filterImpl(const std::uint8_t* source, std::uint8_t* target, const PixelBufferFormat& format) = 0;
};

// A pixel filter that can also run on the display.
class GPUPixelFilter : public PixelFilter
{
protected:
    // Draws the filter's result with the display, into the render target the
    // filter was given.
    virtual void filterOnDisplayImpl() = 0;
};

} // namespace quarn::graphics
