#pragma once

#include "apps/pebblewick/kernel/component.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::pebblewick::kernel {

// The game's display: made and opened in the configured mode, fixed up when
// the mode cannot be had, checked against the driver requirements, and
// handed to the kernel's frame loop.
class Graphics : public Component
{
public:
    bool initImpl(Kernel& kernel) override;
    void shutdownImpl(Kernel& kernel) override;

private:
    // Corrects the settings' mode where the display cannot open it.
    static void fixDisplayMode(quarn::graphics::Display& display);
};

// Checks the display settings' requirements once per process; true when the
// game may go on. A failed required item stops a non-interactive run; an
// interactive player is asked.
bool checkDisplayRequirements(quarn::graphics::Display& display);
// Forgets that the check ran; for tests.
void resetDisplayRequirementCheck();
// The vertex-buffer and driver-side mipmap settings of an OpenGL display.
void applyDisplayOptions(quarn::graphics::Display& display);
// The game's icon on the display's window, where the window system has one.
void setWindowIcon();

} // namespace quarn::pebblewick::kernel
