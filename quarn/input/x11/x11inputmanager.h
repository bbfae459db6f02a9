#pragma once

#include <array>
#include <vector>

#include "quarn/input/inputmanager.h"
#include "quarn/input/x11/padscan.h"
#include "quarn/input/x11/rawmotionreader.h"

// Xlib's own declarations, so that users need not see Xlib's macros.
struct _XDisplay;
union _XEvent;

namespace quarn::input::x11 {

class EvdevJoystick;
class XpadJoystick;

// Keyboard and mouse through the X11 window's events, joysticks and pads
// through evdev. The X11 display makes it and hands it every event.
class X11InputManager : public InputManager
{
public:
    // The XInput2 minor version asked for by default: from 2.1 on the server
    // sends raw motion during grabs too, and a held button is one.
    static constexpr int XI_MINOR_VERSION = 2;

    // Without a display nothing feeds the keyboard and mouse; pads still work.
    X11InputManager();
    // xiMinorVersion is the XInput 2 version asked for; the server may grant
    // less (see xinputMinorVersion).
    X11InputManager(_XDisplay* display, unsigned long window, int xiMinorVersion = XI_MINOR_VERSION);
    ~X11InputManager() override;

    // True when the event was the manager's to handle. The window's
    // DestroyNotify makes the manager forget the window; a CreateNotify of
    // the display's new window while it has none gives it that one.
    bool handleEvent(const _XEvent& event);

    void pollDevices() override;
    void setCursorPosition(int x, int y) override;
    void setRelativeMouse(bool relative) override;

    bool isFocused() const { return m_focused; }
    // The window whose keyboard and mouse this is; 0 once it is destroyed.
    unsigned long getWindow() const { return m_window; }
    bool hasRawMotion() const { return m_xiOpcode >= 0; }
    // The XInput 2 minor version the server granted; -1 without raw motion.
    int xinputMinorVersion() const { return hasRawMotion() ? m_xiMinor : -1; }
    // The engine's key code of an unshifted keysym; 0 for keys it has none for.
    static int keyCodeFromKeysym(unsigned long keysym);

protected:
    void queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices) override;
    // Console pads are left out when the caller reads them as such.
    void queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices, PadScan& scan, bool skipXpadPads);
    void applyCursorVisible(bool visible) override;
    void readPads();
    // For servers without XInput2: relative motion from the pointer's moves.
    void disableRawMotion() { m_xiOpcode = -1; }
    // The devices raw motion comes from, as the server listed them.
    RawMotionReader& rawSources() { return m_rawSources; }

    std::vector<XpadJoystick*> m_xpadPads;

private:
    void loseFocus();
    bool useWindow(unsigned long window);
    void forgetWindow();
    void handleKey(const _XEvent& event, bool down);
    void handleButton(int button, bool down);
    void handleMotion(int x, int y, const std::array<int, 2>& place, unsigned int buttons);
    bool rawMotionCovers(unsigned int buttons) const;
    bool handleGenericEvent(const _XEvent& event);
    void listRawSources();
    void moveBy(const std::array<double, 2>& delta);
    void centerCursor(bool store);
    void selectRawMotion(int minorVersion);
    void warp(int x, int y);

    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_blankCursor = 0;
    int m_xiOpcode = -1;
    int m_xiMinor = 0;
    bool m_focused = false;
    int m_cachedX = 0;
    int m_cachedY = 0;
    double m_rawRemainder[2] = {0.0, 0.0};
    RawMotionReader m_rawSources;
    bool m_rawSourcesListed = false;
    std::vector<EvdevJoystick*> m_hidPads;
};

} // namespace quarn::input::x11
