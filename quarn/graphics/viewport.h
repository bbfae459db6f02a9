#pragma once

#include <cstdint>

namespace quarn::graphics {

// The drawing area of the display, in pixels.
struct Viewport
{
    Viewport() = default;
    Viewport(std::int32_t x_, std::int32_t y_, std::int32_t width_, std::int32_t height_)
        : x(x_), y(y_), width(width_), height(height_)
    {
    }

    bool operator==(const Viewport& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Viewport& o) const { return !(*this == o); }

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

} // namespace quarn::graphics
