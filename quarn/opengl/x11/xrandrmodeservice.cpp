/*
 * Reads the screen's sizes and refresh rates through XRandR and switches between them, keeping the
 * desktop's configuration for the way back. A configuration is fetched anew for each listing or
 * switch and freed when its pointer leaves scope. The first switch saves size index, rate and
 * rotation; restoring applies them and clears the mark, and the destructor restores too. The X
 * connection is borrowed, so it must stay open until the service is destroyed.
 */
#include "quarn/opengl/x11/xrandrmodeservice.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

#include "quarn/core/logger.h"

namespace quarn::opengl::x11 {

namespace {

using ConfigPtr = std::unique_ptr<XRRScreenConfiguration, void (*)(XRRScreenConfiguration*)>;

ConfigPtr readConfiguration(::Display* display)
{
    // A null result may be wrapped: unique_ptr does not call its deleter for null, so callers need
    // only test the pointer.
    return ConfigPtr(XRRGetScreenInfo(display, DefaultRootWindow(display)), &XRRFreeScreenConfigInfo);
}

bool hasRandR(::Display* display)
{
    int eventBase = 0;
    int errorBase = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase);
}

} // namespace

XRandRModeService::XRandRModeService(XDisplay* display) : m_display(display) {}

XRandRModeService::~XRandRModeService()
{
    // Destructors are noexcept, so an exception leaving this one would end the process.
    try {
        restoreMode();
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << e.what() << std::endl;
    }
}

std::uint32_t XRandRModeService::getBitsPerPixel() const
{
    const int depth = DefaultDepth(m_display, DefaultScreen(m_display));
    // Depth counts colour bits, while 24-bit pixels are normally stored in 32, so 24 becomes 32;
    // other depths pass through, 16 as 16.
    return depth == 24 ? 32u : static_cast<std::uint32_t>(depth);
}

quarn::graphics::DisplayMode XRandRModeService::getCurrentMode()
{
    const int screen = DefaultScreen(m_display);
    std::uint32_t width = static_cast<std::uint32_t>(DisplayWidth(m_display, screen));
    std::uint32_t height = static_cast<std::uint32_t>(DisplayHeight(m_display, screen));
    short rate = 0;
    // Without XRandR the size still comes from Xlib's screen data and the rate stays 0.
    if (hasRandR(m_display)) {
        if (ConfigPtr config = readConfiguration(m_display))
            rate = XRRConfigCurrentRate(config.get());
    }
    return toDisplayMode(width, height, getBitsPerPixel(), rate);
}

void XRandRModeService::getModes(std::vector<quarn::graphics::DisplayMode>& modes)
{
    if (!hasRandR(m_display))
        return;
    ConfigPtr config = readConfiguration(m_display);
    if (!config)
        return;
    int sizeCount = 0;
    XRRScreenSize* sizes = XRRConfigSizes(config.get(), &sizeCount);
    for (int i = 0; i < sizeCount; ++i) {
        int rateCount = 0;
        short* rates = XRRConfigRates(config.get(), i, &rateCount);
        const auto width = static_cast<std::uint32_t>(sizes[i].width);
        const auto height = static_cast<std::uint32_t>(sizes[i].height);
        // A size without listed rates still yields one mode, with rate 0; a size with rates 60 and
        // 75 yields two.
        if (rateCount == 0)
            modes.push_back(toDisplayMode(width, height, getBitsPerPixel(), 0));
        for (int r = 0; r < rateCount; ++r)
            modes.push_back(toDisplayMode(width, height, getBitsPerPixel(), rates[r]));
    }
}

void XRandRModeService::setMode(const quarn::graphics::DisplayMode& mode)
{
    ConfigPtr config = hasRandR(m_display) ? readConfiguration(m_display) : ConfigPtr(nullptr, nullptr);
    if (!config)
        QUARN_THROW(quarn::graphics::DisplayModeException, mode, "Failed to set display mode (no XRandR)");
    int sizeCount = 0;
    XRRScreenSize* sizes = XRRConfigSizes(config.get(), &sizeCount);
    int found = -1;
    for (int i = 0; i < sizeCount && found < 0; ++i)
        if (static_cast<std::uint32_t>(sizes[i].width) == mode.width &&
            static_cast<std::uint32_t>(sizes[i].height) == mode.height)
            found = i;
    if (found < 0)
        QUARN_THROW(quarn::graphics::DisplayModeException, mode, "Failed to set display mode (no such size)");
    Rotation rotation = 0;
    const int currentSize = XRRConfigCurrentConfiguration(config.get(), &rotation);
    // Only the first switch saves: going from size 0 to 3 and then to 5 still restores 0.
    if (m_savedSize < 0) {
        m_savedSize = currentSize;
        m_savedRate = XRRConfigCurrentRate(config.get());
        m_savedRotation = rotation;
    }
    applyConfiguration(found, mode.frequency > 0 ? mode.frequency : 0, rotation);
    QUARN_LOG(LOG_DEBUG) << "Display mode set: " << mode << std::endl;
}

void XRandRModeService::restoreMode()
{
    if (m_savedSize < 0)
        return;
    applyConfiguration(m_savedSize, m_savedRate, m_savedRotation);
    m_savedSize = -1;
    QUARN_LOG(LOG_DEBUG) << "Display mode restored" << std::endl;
}

void XRandRModeService::applyConfiguration(int sizeIndex, short rate, unsigned short rotation)
{
    // The server rejects a request whose configuration timestamp is out of date, so a fresh one is
    // read right before the change.
    ConfigPtr config = readConfiguration(m_display);
    if (!config)
        return;
    const ::Window root = DefaultRootWindow(m_display);
    // With no positive rate the server picks one for the size.
    const Status status =
        rate > 0 ? XRRSetScreenConfigAndRate(m_display, config.get(), root, sizeIndex, rotation, rate, CurrentTime)
                 : XRRSetScreenConfig(m_display, config.get(), root, sizeIndex, rotation, CurrentTime);
    if (status != Success)
        QUARN_LOG(LOG_WARNING) << "XRandR refused screen configuration " << sizeIndex << std::endl;
}

} // namespace quarn::opengl::x11
