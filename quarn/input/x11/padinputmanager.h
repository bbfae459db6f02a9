#pragma once

#include <vector>

#include "quarn/input/inputmanager.h"
#include "quarn/input/x11/x11inputmanager.h"

namespace quarn::input::x11 {

class XpadJoystick;

// Up to four console pads give the pads of an input manager.
constexpr int MAX_XPAD_PADS = 4;
std::vector<XpadJoystick*> makeXpadPads(PadScan& scan, InputManager* owner);

// The console pads alone: no keyboard, no mouse.
class PadInputManager : public InputManager
{
public:
    static PadInputManager* create();
    void pollDevices() override;

protected:
    void queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices) override;
    void applyCursorVisible(bool) override {}

private:
    std::vector<XpadJoystick*> m_pads;
};

// Keyboard and mouse through X11, console pads as such and every other
// joystick through evdev: what the game's input setting "xinput" selects.
class X11PadInputManager : public X11InputManager
{
public:
    using X11InputManager::X11InputManager;
    static X11PadInputManager* create();

protected:
    void queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices) override;
};

} // namespace quarn::input::x11
