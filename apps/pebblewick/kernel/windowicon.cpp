#include "apps/pebblewick/kernel/windowicon.h"

#include "apps/pebblewick/kernel/graphics.h"
#include "quarn/graphics/display.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quarn::pebblewick::kernel {

std::vector<unsigned long> makeWindowIcon(int size)
{
    std::vector<unsigned long> icon;
    icon.reserve(2 + static_cast<std::size_t>(size) * size);
    icon.push_back(static_cast<unsigned long>(size));
    icon.push_back(static_cast<unsigned long>(size));
    // A flat grey ellipse with a darker rim on a clear background.
    const double centre = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = (x - centre) / (size * 0.48);
            const double dy = (y - centre) / (size * 0.36);
            const double distance = dx * dx + dy * dy;
            unsigned long pixel = 0;
            if (distance <= 1.0)
                pixel = distance > 0.75 ? 0xff505860ul : 0xff98a0a8ul;
            icon.push_back(pixel);
        }
    }
    return icon;
}

void setWindowIcon()
{
    auto* display = quarn::opengl::x11::X11OpenGLDisplay::getLiveDisplay();
    if (!display || !display->getXDisplay() || !display->getWindowHandle())
        return;
    ::Display* x = display->getXDisplay();
    const Window window = reinterpret_cast<Window>(display->getWindowHandle());
    // The large and the small icon, one after the other.
    std::vector<unsigned long> icons = makeWindowIcon(48);
    std::vector<unsigned long> small = makeWindowIcon(16);
    icons.insert(icons.end(), small.begin(), small.end());
    // Format 32 properties are handed over as longs, whatever their size.
    XChangeProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icons.data()), static_cast<int>(icons.size()));
    XFlush(x);
}

} // namespace quarn::pebblewick::kernel
