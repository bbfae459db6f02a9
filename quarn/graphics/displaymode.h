#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "quarn/graphics/graphicsexception.h"
#include "quarn/graphics/pixelformat.h"

namespace quarn::graphics {

// A video mode: size, pixel format, refresh rate, depth and
// stencil sizes, multisampling, full screen and vertical synchronisation.
class DisplayMode
{
public:
    // Vertical synchronisation modes.
    enum VSync : std::uint8_t { VSYNC_OFF = 0, VSYNC_ON = 1, VSYNC_AUTO = 2 };

    // Empty pixel format (invalid), frequency 0, depth and stencil unspecified.
    DisplayMode() = default;
    // Frequency, depth and stencil unspecified (-1).
    DisplayMode(std::uint32_t width, std::uint32_t height, const PixelFormat& pixelFormat);
    DisplayMode(std::uint32_t width, std::uint32_t height, const PixelFormat& pixelFormat, bool fullscreen,
                bool vsync, std::int16_t frequency, std::int8_t depthBits, std::int8_t stencilBits);
    // RGBA8888, frequency unspecified, 16 depth bits, no stencil; the vsync
    // byte is kept as given (2 is auto). The game's display settings use it.
    DisplayMode(std::uint32_t width, std::uint32_t height, bool fullscreen, std::uint8_t vsync);

    // Width and height non-zero and a valid pixel format.
    bool isValid() const;
    // A copy with another size and every other field unchanged.
    DisplayMode resized(std::uint32_t width, std::uint32_t height) const;

    std::string toString() const;

    // The order: width, height, pixel format, full screen,
    // depth, stencil, frequency, multisample buffers and samples. Vsync and
    // resizable take no part.
    bool operator<(const DisplayMode& other) const;
    // Neither orders before the other.
    bool operator>(const DisplayMode& other) const;
    bool equivalent(const DisplayMode& other) const { return !(*this < other) && !(other < *this); }

    // Accessors for the registered properties.
    bool isFullscreen() const { return fullscreen; }
    bool isVSync() const { return vsync != 0; }
    int getFrequency() const { return frequency; }
    int getDepthBits() const { return depthBits; }
    int getStencilBits() const { return stencilBits; }
    int getMultisampleBuffers() const { return multisampleBuffers; }
    void setMultisampleBuffers(int value) { multisampleBuffers = static_cast<std::uint8_t>(value); }
    int getMultisampleSamples() const { return multisampleSamples; }
    void setMultisampleSamples(int value) { multisampleSamples = static_cast<std::uint8_t>(value); }

    PixelFormat pixelFormat;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // 0 or -1: no rate specified.
    std::int16_t frequency = 0;
    // -1: no size specified.
    std::int8_t depthBits = -1;
    std::int8_t stencilBits = -1;
    std::uint8_t multisampleBuffers = 0;
    std::uint8_t multisampleSamples = 0;
    bool fullscreen = false;
    std::uint8_t vsync = VSYNC_OFF;
    bool resizable = false;
};

std::ostream& operator<<(std::ostream& out, const DisplayMode& mode);

// A mode the back end cannot set. Its text is the message, ": " and the mode.
class DisplayModeException : public GraphicsException
{
public:
    DisplayModeException(const DisplayMode& mode, const std::string& message, const char* file, int line,
                         const char* function);

    const DisplayMode& getMode() const { return m_mode; }

private:
    DisplayMode m_mode;
};

} // namespace quarn::graphics
