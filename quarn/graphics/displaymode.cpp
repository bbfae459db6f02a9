/*
 * Builds, orders and prints video modes. The ordering compares one field at a time and the
 * greater-than test is derived from it, so a field added to the order needs a change in operator<
 * alone. The stream operator produces the text that toString and the exception message reuse.
 */
#include "quarn/graphics/displaymode.h"

#include <ostream>
#include <sstream>

namespace quarn::graphics {

DisplayMode::DisplayMode(std::uint32_t w, std::uint32_t h, const PixelFormat& format)
    : pixelFormat(format), width(w), height(h), frequency(-1)
{
}

// The bool can choose only on or off here; VSYNC_AUTO has to come through the constructor that
// takes a byte, or the field itself.
DisplayMode::DisplayMode(std::uint32_t w, std::uint32_t h, const PixelFormat& format, bool fullscreen_,
                         bool vsync_, std::int16_t frequency_, std::int8_t depthBits_, std::int8_t stencilBits_)
    : pixelFormat(format), width(w), height(h), frequency(frequency_), depthBits(depthBits_),
      stencilBits(stencilBits_), fullscreen(fullscreen_), vsync(vsync_ ? VSYNC_ON : VSYNC_OFF)
{
}

DisplayMode::DisplayMode(std::uint32_t w, std::uint32_t h, bool fullscreen_, std::uint8_t vsync_)
    : pixelFormat(PixelFormat::RGBA8888), width(w), height(h), frequency(-1), depthBits(16), stencilBits(0),
      fullscreen(fullscreen_), vsync(vsync_)
{
}

bool DisplayMode::isValid() const
{
    return width != 0 && height != 0 && pixelFormat.isValid();
}

DisplayMode DisplayMode::resized(std::uint32_t w, std::uint32_t h) const
{
    DisplayMode mode(*this);
    mode.width = w;
    mode.height = h;
    return mode;
}

// The first differing field decides, so later ones matter only when all earlier ones are equal:
// 800x600 sorts before 1024x768 by width, and 1024x600 before 1024x768 by height. A frequency of
// -1 sorts before 0, so modes differing only in that are not equivalent.
bool DisplayMode::operator<(const DisplayMode& other) const
{
    if (width != other.width)
        return width < other.width;
    if (height != other.height)
        return height < other.height;
    if (pixelFormat != other.pixelFormat)
        return pixelFormat < other.pixelFormat;
    // Reached with a true condition only when the two differ, so a windowed mode sorts before a
    // full-screen one.
    if (fullscreen != other.fullscreen)
        return !fullscreen;
    if (depthBits != other.depthBits)
        return depthBits < other.depthBits;
    if (stencilBits != other.stencilBits)
        return stencilBits < other.stencilBits;
    if (frequency != other.frequency)
        return frequency < other.frequency;
    if (multisampleBuffers != other.multisampleBuffers)
        return multisampleBuffers < other.multisampleBuffers;
    if (multisampleSamples != other.multisampleSamples)
        return multisampleSamples < other.multisampleSamples;
    return false;
}

bool DisplayMode::operator>(const DisplayMode& other) const
{
    // Neither less nor equivalent leaves only the case where the other mode sorts first.
    return !(*this < other) && !equivalent(other);
}

std::string DisplayMode::toString() const
{
    std::ostringstream text;
    text << *this;
    return text.str();
}

std::ostream& operator<<(std::ostream& out, const DisplayMode& mode)
{
    out << mode.width << "x" << mode.height << ", " << mode.pixelFormat.getTotalBits() << "bpp";
    if (mode.pixelFormat.isValid())
        out << " (" << mode.pixelFormat << ")";
    out << ", " << (mode.fullscreen ? "fullscreen" : "windowed") << ", ";
    if (mode.vsync == DisplayMode::VSYNC_OFF)
        out << "no ";
    else if (mode.vsync == DisplayMode::VSYNC_AUTO)
        out << "auto ";
    out << "vsync";
    if (mode.frequency > 0)
        out << ", " << mode.frequency << "Hz";
    // The cast makes the stream print a number, as an 8-bit integer would go out as a character.
    // Zero is printed and only negative sizes are left out: 16 depth and 0 stencil bits give ", 16
    // bit z-buffer, 0 bit stencil buffer".
    if (mode.depthBits >= 0)
        out << ", " << int(mode.depthBits) << " bit z-buffer";
    if (mode.stencilBits >= 0)
        out << ", " << int(mode.stencilBits) << " bit stencil buffer";
    if (mode.multisampleBuffers != 0 && mode.multisampleSamples != 0)
        out << ", " << int(mode.multisampleSamples) << "x FSAA";
    return out;
}

DisplayModeException::DisplayModeException(const DisplayMode& mode, const std::string& message, const char* file,
                                           int line, const char* function)
    : GraphicsException(message + ": " + mode.toString(), file, line, function), m_mode(mode)
{
}

} // namespace quarn::graphics
