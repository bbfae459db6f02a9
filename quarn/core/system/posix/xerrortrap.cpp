#include "quarn/core/system/posix/xerrortrap.h"

namespace quarn::posix {

namespace {

// Xlib's handler takes no user data; traps are used on the main thread only.
int s_firstError = 0;

int recordError(::Display*, XErrorEvent* event)
{
    if (s_firstError == 0)
        s_firstError = event->error_code;
    return 0;
}

} // namespace

XErrorTrap::XErrorTrap(::Display* display) : m_display(display)
{
    XSync(m_display, False);
    s_firstError = 0;
    m_previous = XSetErrorHandler(&recordError);
}

XErrorTrap::~XErrorTrap()
{
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
}

int XErrorTrap::sync()
{
    XSync(m_display, False);
    return s_firstError;
}

} // namespace quarn::posix
