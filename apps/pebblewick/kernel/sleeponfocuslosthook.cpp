#include "apps/pebblewick/kernel/sleeponfocuslosthook.h"

#include <chrono>
#include <thread>

#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/graphics/display.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quarn::pebblewick::kernel {

namespace {

// A window manager announces itself by this property of the root window.
bool hasWindowManager(::Display* display)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &remaining, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

} // namespace

SleepOnFocusLostHook& SleepOnFocusLostHook::instance()
{
    static SleepOnFocusLostHook hook;
    return hook;
}

bool SleepOnFocusLostHook::isWindowActive()
{
    if (!quarn::graphics::Display::displayCreated())
        return true;
    if (quarn::graphics::Display::instance().isActive())
        return true;
    auto* x11 = quarn::opengl::x11::X11OpenGLDisplay::getLiveDisplay();
    return x11 && x11->getXDisplay() && !hasWindowManager(x11->getXDisplay());
}

void SleepOnFocusLostHook::endFrame(double, double)
{
    if (!m_enabled)
        return;
    const bool active = m_activityCheck ? m_activityCheck() : isWindowActive();
    if (!active) {
        if (m_sleeper)
            m_sleeper(100);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!m_pauseLevel)
        return;
    settings::StageControl* stages = settings::StageControl::instance();
    settings::ControlledStage* level = stages ? stages->getActiveLevel() : nullptr;
    if (!level)
        return;
    if (!active && !level->isPaused()) {
        level->pause();
        m_pausedByHook = true;
    } else if (active && m_pausedByHook) {
        level->resume();
        m_pausedByHook = false;
    }
}

} // namespace quarn::pebblewick::kernel
