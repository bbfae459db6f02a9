/*
 * Forwards the frame loop's calls to the display singleton, looked up afresh each time.
 */
#include "apps/pebblewick/kernel/devicekerneldisplay.h"

#include "quarn/graphics/display.h"

namespace quarn::pebblewick::kernel {

DeviceKernelDisplay& DeviceKernelDisplay::instance()
{
    static DeviceKernelDisplay display;
    return display;
}

bool DeviceKernelDisplay::isOpen() const
{
    return quarn::graphics::Display::isDisplayOpen();
}

void DeviceKernelDisplay::update()
{
    // Without a created display this does nothing, so the frame loop can call it before one exists
    // or after it is gone.
    if (quarn::graphics::Display::displayCreated())
        quarn::graphics::Display::instance().update();
}

void DeviceKernelDisplay::close()
{
    if (quarn::graphics::Display::displayCreated())
        quarn::graphics::Display::instance().close();
}

} // namespace quarn::pebblewick::kernel
