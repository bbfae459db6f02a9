#include "quarn/opengl/x11/displaymodeservice.h"

namespace quarn::opengl::x11 {

quarn::graphics::DisplayMode DisplayModeService::toDisplayMode(std::uint32_t width, std::uint32_t height,
                                                               std::uint32_t bitsPerPixel, std::int16_t frequency)
{
    using quarn::graphics::PixelFormat;
    PixelFormat format;
    if (bitsPerPixel == 24)
        format = PixelFormat::RGB888;
    else if (bitsPerPixel == 32)
        format = PixelFormat::ARGB8888;
    quarn::graphics::DisplayMode mode(width, height, format);
    mode.frequency = frequency;
    return mode;
}

} // namespace quarn::opengl::x11
