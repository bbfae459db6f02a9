#pragma once

#include <vector>

#include "quarn/graphics/displaymode.h"

namespace quarn::opengl::x11 {

// The screen's display modes: what it offers, what it shows now, and
// switching it for full screen and back. Tests put a fake in place of the
// X server's, which cannot switch modes under a virtual frame buffer.
class DisplayModeService
{
public:
    virtual ~DisplayModeService() = default;

    // The desktop's mode now: size, frequency and pixel format, windowed.
    virtual quarn::graphics::DisplayMode getCurrentMode() = 0;
    // Every mode the screen offers, in the service's order.
    virtual void getModes(std::vector<quarn::graphics::DisplayMode>& modes) = 0;
    // Throws DisplayModeException when the screen refuses the mode.
    virtual void setMode(const quarn::graphics::DisplayMode& mode) = 0;
    // Back to the mode the desktop had before the first setMode.
    virtual void restoreMode() = 0;

    // The desktop mode for a screen's bits per pixel: 24 RGB888, 32 ARGB8888,
    // anything else an empty format; depth and stencil unspecified.
    static quarn::graphics::DisplayMode toDisplayMode(std::uint32_t width, std::uint32_t height,
                                                      std::uint32_t bitsPerPixel, std::int16_t frequency);
};

} // namespace quarn::opengl::x11
