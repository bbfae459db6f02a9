#pragma once

#include <X11/Xlib.h>

namespace quarn::posix {

// Catches the X errors of the requests made while it lives, which Xlib would
// otherwise answer by ending the process; GLX reports a refused context or
// drawable this way.
class XErrorTrap
{
public:
    explicit XErrorTrap(::Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server's answers; the first error code caught, 0 for none.
    int sync();

private:
    ::Display* m_display;
    int (*m_previous)(::Display*, XErrorEvent*);
};

} // namespace quarn::posix
