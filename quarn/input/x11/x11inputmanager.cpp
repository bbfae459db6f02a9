#include "quarn/input/x11/x11inputmanager.h"

#include <cmath>

#include "quarn/core/logger.h"
#include "quarn/core/system/posix/xerrortrap.h"
#include "quarn/graphics/display.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/x11/evdevjoystick.h"
#include "quarn/input/x11/xpadjoystick.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace quarn::input::x11 {

namespace {

struct KeysymRow
{
    KeySym keysym;
    int code;
};

// Only the keys the engine has always read; keypad keys by their
// navigation meaning, as they come without NumLock.
constexpr KeysymRow KEYSYMS[] = {
    {XK_BackSpace, 8},    {XK_Tab, 9},         {XK_Return, 13},     {XK_Escape, 27},    {XK_space, 32},
    {XK_Delete, 127},     {XK_Clear, 12},      {XK_Alt_L, 308},     {XK_Alt_R, 307},
    {XK_ISO_Level3_Shift, 307},                {XK_Shift_L, 304},   {XK_Shift_R, 303},  {XK_Control_L, 306},
    {XK_Control_R, 305},  {XK_Home, 278},      {XK_End, 279},       {XK_Prior, 280},    {XK_Next, 281},
    {XK_Left, 276},       {XK_Up, 273},        {XK_Right, 275},     {XK_Down, 274},     {XK_Insert, 277},
    {XK_KP_Insert, 256},  {XK_KP_End, 257},    {XK_KP_Down, 258},   {XK_KP_Next, 259},  {XK_KP_Left, 260},
    {XK_KP_Begin, 261},   {XK_KP_Right, 262},  {XK_KP_Home, 263},   {XK_KP_Up, 264},    {XK_KP_Prior, 265},
    {XK_KP_Delete, 266},  {XK_KP_Enter, 271},
};

// The keypad's digit and decimal keys: with NumLock on they type digits,
// which the engine has no key codes for.
bool isKeypadDigitKey(KeySym keysym)
{
    switch (keysym) {
    case XK_KP_Insert: case XK_KP_End: case XK_KP_Down: case XK_KP_Next: case XK_KP_Left: case XK_KP_Begin:
    case XK_KP_Right: case XK_KP_Home: case XK_KP_Up: case XK_KP_Prior: case XK_KP_Delete: return true;
    default: return false;
    }
}

// The window of the display the game runs on: the only one whose new
// window the keyboard and mouse follow.
bool isDisplayWindow(unsigned long window)
{
    using quarn::graphics::Display;
    return window && Display::displayCreated() &&
           reinterpret_cast<unsigned long>(Display::instance().getWindowHandle()) == window;
}

} // namespace

int X11InputManager::keyCodeFromKeysym(unsigned long keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<int>(keysym - XK_a) + 97;
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<int>(keysym - XK_0) + 48;
    if (keysym >= XK_F1 && keysym <= XK_F15)
        return static_cast<int>(keysym - XK_F1) + 282;
    for (const KeysymRow& row : KEYSYMS)
        if (row.keysym == keysym)
            return row.code;
    return 0;
}

X11InputManager::X11InputManager() = default;

X11InputManager::X11InputManager(_XDisplay* display, unsigned long window, int xiMinorVersion)
    : m_display(display), m_window(window)
{
    if (!m_display)
        return;
    // Held keys then repeat as presses alone, without a release between.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(m_display, True, &supported);
    if (!supported)
        QUARN_LOG(LOG_WARNING) << "The X server cannot report key repeat apart from releases" << std::endl;
    useWindow(window);
    selectRawMotion(xiMinorVersion);
}

// False when the window is gone already: another program may destroy it at
// any time, and Xlib would end the process on the error.
bool X11InputManager::useWindow(unsigned long window)
{
    m_window = 0;
    if (!window)
        return false;
    {
        // Added to what the display already listens for, never in its place.
        quarn::posix::XErrorTrap trap(m_display);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes) || trap.sync() != 0)
            return false;
        XSelectInput(m_display, window,
                     attributes.your_event_mask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                         ButtonReleaseMask | PointerMotionMask | FocusChangeMask);
        if (trap.sync() != 0)
            return false;
    }
    m_window = window;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    m_focused = focus == m_window;
    return true;
}

X11InputManager::~X11InputManager()
{
    if (!m_display)
        return;
    if (m_blankCursor) {
        if (m_window)
            XUndefineCursor(m_display, m_window);
        XFreeCursor(m_display, m_blankCursor);
    }
    XFlush(m_display);
}

// Any request on a destroyed window is an X error, which Xlib answers by
// ending the process: from here on nothing is asked of the window.
void X11InputManager::forgetWindow()
{
    m_window = 0;
    loseFocus();
}

void X11InputManager::selectRawMotion(int minorVersion)
{
    int event = 0;
    int error = 0;
    int opcode = 0;
    if (!XQueryExtension(m_display, "XInputExtension", &opcode, &event, &error))
        return;
    // The server answers with the version both sides have; a connection that
    // asked before keeps what it was given then.
    int major = 2;
    int minor = minorVersion;
    if (XIQueryVersion(m_display, &major, &minor) != Success || major < 2)
        return;
    m_xiMinor = minor;
    unsigned char bits[XIMaskLen(XI_RawMotion)] = {};
    XISetMask(bits, XI_RawMotion);
    unsigned char hierarchyBits[XIMaskLen(XI_HierarchyChanged)] = {};
    XISetMask(hierarchyBits, XI_HierarchyChanged);
    XIEventMask masks[2] = {{XIAllMasterDevices, static_cast<int>(sizeof(bits)), bits},
                            {XIAllDevices, static_cast<int>(sizeof(hierarchyBits)), hierarchyBits}};
    // Raw events go to the root window only.
    if (XISelectEvents(m_display, DefaultRootWindow(m_display), masks, 2) == Success)
        m_xiOpcode = opcode;
}

void X11InputManager::queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices)
{
    PadScan scan = scanPads();
    queryDevicesImpl(devices, scan, false);
}

void X11InputManager::queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices, PadScan& scan, bool skipXpadPads)
{
    devices.emplace_back(new GenericKeyboard(this));
    devices.emplace_back(new GenericMouse(this));
    std::vector<std::unique_ptr<EvdevDevice>> pads = std::move(scan.hidPads);
    if (!skipXpadPads)
        for (std::unique_ptr<EvdevDevice>& pad : scan.xpadPads)
            pads.push_back(std::move(pad));
    for (std::unique_ptr<EvdevDevice>& pad : pads) {
        auto* joystick = new EvdevJoystick(static_cast<int>(m_hidPads.size()), this, std::move(pad));
        devices.emplace_back(joystick);
        m_hidPads.push_back(joystick);
    }
}

void X11InputManager::readPads()
{
    for (EvdevJoystick* pad : m_hidPads)
        pad->readDevice();
    for (XpadJoystick* pad : m_xpadPads)
        pad->readDevice();
}

void X11InputManager::pollDevices()
{
    devices();
    readPads();
    InputManager::pollDevices();
    if (isRelativeMouse())
        centerCursor(false);
}

void X11InputManager::setRelativeMouse(bool relative)
{
    if (relative)
        centerCursor(true);
    InputManager::setRelativeMouse(relative);
}

void X11InputManager::setCursorPosition(int x, int y)
{
    if (m_display && m_window && m_focused)
        warp(x, y);
}

void X11InputManager::warp(int x, int y)
{
    XWarpPointer(m_display, 0, m_window, 0, 0, 0, 0, x, y);
    XFlush(m_display);
    m_cachedX = x;
    m_cachedY = y;
}

// Keeps the pointer in the middle of the window so that relative motion
// never runs into the screen's edge.
void X11InputManager::centerCursor(bool store)
{
    if (!m_display || !m_window || !m_focused)
        return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, m_window, &attributes))
        return;
    const int x = attributes.width / 2;
    const int y = attributes.height / 2;
    if (x != m_cachedX || y != m_cachedY)
        warp(x, y);
    if (store) {
        m_cachedX = x;
        m_cachedY = y;
    }
}

void X11InputManager::applyCursorVisible(bool visible)
{
    if (!m_display || !m_window)
        return;
    if (visible) {
        XUndefineCursor(m_display, m_window);
    } else {
        if (!m_blankCursor) {
            char empty[1] = {0};
            Pixmap pixmap = XCreateBitmapFromData(m_display, m_window, empty, 1, 1);
            XColor black{};
            m_blankCursor = XCreatePixmapCursor(m_display, pixmap, pixmap, &black, &black, 0, 0);
            XFreePixmap(m_display, pixmap);
        }
        XDefineCursor(m_display, m_window, m_blankCursor);
    }
    XFlush(m_display);
}

bool X11InputManager::handleEvent(const XEvent& event)
{
    switch (event.type) {
    case KeyPress: handleKey(event, true); return true;
    case KeyRelease: handleKey(event, false); return true;
    case ButtonPress:
    case ButtonRelease:
        if (event.xbutton.button < Button1 || event.xbutton.button > Button3)
            return false;
        handleButton(static_cast<int>(event.xbutton.button - Button1), event.type == ButtonPress);
        return true;
    case MotionNotify:
        handleMotion(event.xmotion.x, event.xmotion.y, {event.xmotion.x_root, event.xmotion.y_root},
                     event.xmotion.state);
        return true;
    case FocusIn:
    case FocusOut:
        // Told with the server's mode and detail: a grab or a window inside
        // this one moves the focus too.
        QUARN_LOG(LOG_DEBUG) << "X focus " << (event.type == FocusIn ? "in" : "out") << " (mode "
                             << event.xfocus.mode << ", detail " << event.xfocus.detail << ")" << std::endl;
        if (event.type == FocusIn)
            m_focused = true;
        else
            loseFocus();
        return true;
    case DestroyNotify:
        if (!m_window || event.xdestroywindow.window != m_window)
            return false;
        forgetWindow();
        return true;
    case CreateNotify:
        // The display reopened in a new window (another mode): the keyboard
        // and mouse are read there from now on, with the cursor as it was.
        // Windows of other programs are none of the manager's business.
        if (m_window || !m_display || !isDisplayWindow(event.xcreatewindow.window))
            return false;
        if (useWindow(event.xcreatewindow.window))
            applyCursorVisible(isCursorVisible());
        return true;
    case MappingNotify: {
        if (!m_display)
            return false;
        XMappingEvent mapping = event.xmapping;
        mapping.display = m_display;
        XRefreshKeyboardMapping(&mapping);
        return true;
    }
    case GenericEvent: return handleGenericEvent(event);
    default: return false;
    }
}

// Keys and buttons let go while another window has the focus never send
// their release here: everything held is released now, through the same
// events, so nothing stays pressed. Relative motion stops with the focus;
// a fraction of a pixel left over from before is dropped.
void X11InputManager::loseFocus()
{
    m_focused = false;
    m_rawRemainder[0] = m_rawRemainder[1] = 0.0;
    m_rawSources.forgetPlaces();
    for (GenericKeyboard* keyboard : genericKeyboards())
        keyboard->releaseAll();
    for (GenericMouse* mouse : genericMice())
        mouse->releaseAll();
}

void X11InputManager::handleKey(const XEvent& event, bool down)
{
    if (!m_display)
        return;
    // The unshifted symbol: Shift+1 is still the key 1.
    const KeySym keysym = XkbKeycodeToKeysym(m_display, static_cast<KeyCode>(event.xkey.keycode), 0, 0);
    int code = keyCodeFromKeysym(keysym);
    // A release always counts: NumLock may have changed while the key was held.
    if (down && isKeypadDigitKey(keysym) && (event.xkey.state & XkbKeysymToModifiers(m_display, XK_Num_Lock)))
        code = 0;
    GenericKeyboard* keyboard = getGenericKeyboard();
    if (code == 0 || !keyboard)
        return;
    if (down)
        keyboard->keyDown(code);
    else
        keyboard->keyUp(code);
}

void X11InputManager::handleButton(int button, bool down)
{
    GenericMouse* mouse = getGenericMouse();
    if (!mouse)
        return;
    if (down)
        mouse->buttonDown(button);
    else
        mouse->buttonUp(button);
}

// Under XInput 2.0 the server sends no raw motion while the device is
// grabbed, and a held button grabs the pointer: the pointer's own motion
// stands in then. From 2.1 on raw motion comes all the time.
bool X11InputManager::rawMotionCovers(unsigned int buttons) const
{
    constexpr unsigned int HELD = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    return hasRawMotion() && (m_xiMinor >= 1 || (buttons & HELD) == 0);
}

void X11InputManager::handleMotion(int x, int y, const std::array<int, 2>& place, unsigned int buttons)
{
    GenericMouse* mouse = getGenericMouse();
    if (!mouse)
        return;
    const std::optional<RawMotionReader::Motion> injected = m_rawSources.injectedMotion(place);
    if (!isRelativeMouse()) {
        mouse->move(x, y);
        m_cachedX = x;
        m_cachedY = y;
        return;
    }
    // Raw motion carries relative movement when the server sends it;
    // otherwise the distance from where the pointer was last put is the
    // movement. Either way the pointer's place tells whether to centre it
    // again.
    const int dx = x - m_cachedX;
    const int dy = y - m_cachedY;
    m_cachedX = x;
    m_cachedY = y;
    if (injected) {
        if (m_focused)
            moveBy(*injected);
    } else if (!rawMotionCovers(buttons) && m_focused && (dx || dy)) {
        mouse->moveRelative(dx, dy);
    }
}

bool X11InputManager::handleGenericEvent(const XEvent& event)
{
    if (m_xiOpcode < 0 || event.xcookie.extension != m_xiOpcode)
        return false;
    if (event.xcookie.evtype == XI_HierarchyChanged) {
        // Devices came or went: their ids may now name others.
        m_rawSources.clearSources();
        m_rawSourcesListed = false;
        return true;
    }
    if (event.xcookie.evtype != XI_RawMotion)
        return false;
    XGenericEventCookie cookie = event.xcookie;
    const bool fetched = !cookie.data && m_display && XGetEventData(m_display, &cookie);
    const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
    if (raw) {
        if (!m_rawSources.knows(raw->sourceid))
            listRawSources();
        std::array<int, 2> screen{0, 0};
        if (m_display)
            screen = {DisplayWidth(m_display, DefaultScreen(m_display)),
                      DisplayHeight(m_display, DefaultScreen(m_display))};
        // Read also while the motion is not used, so that places stay known.
        const RawMotionReader::Motion delta =
            m_rawSources.read(raw->sourceid, raw->valuators.mask, raw->valuators.mask_len, raw->raw_values, screen);
        if (isRelativeMouse() && m_focused)
            moveBy(delta);
    }
    if (fetched)
        XFreeEventData(m_display, &cookie);
    return true;
}

// Once per change of the devices: a device id that is not listed (one made
// up by a test) reads as relative, and is not asked about again.
void X11InputManager::listRawSources()
{
    if (m_rawSourcesListed || !m_display)
        return;
    m_rawSourcesListed = true;
    const Atom xtest = XInternAtom(m_display, "XTEST Device", True);
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(m_display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        RawMotionReader::Source source;
        for (int c = 0; c < devices[i].num_classes; ++c) {
            if (devices[i].classes[c]->type != XIValuatorClass)
                continue;
            const auto* valuator = reinterpret_cast<const XIValuatorClassInfo*>(devices[i].classes[c]);
            if (valuator->number < 0 || valuator->number > 1)
                continue;
            RawMotionReader::Axis& axis = source.axes[valuator->number];
            axis.absolute = valuator->mode == XIModeAbsolute;
            axis.min = valuator->min;
            axis.max = valuator->max;
        }
        if (xtest != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XIGetProperty(m_display, devices[i].deviceid, xtest, 0, 1, False, AnyPropertyType, &type, &format,
                              &items, &after, &data) == Success &&
                type != None)
                source.injected = true;
            if (data)
                XFree(data);
        }
        m_rawSources.setSource(devices[i].deviceid, source);
    }
    if (devices)
        XIFreeDeviceInfo(devices);
}

// Whole pixels now, the fractions with the next motion.
void X11InputManager::moveBy(const std::array<double, 2>& delta)
{
    GenericMouse* mouse = getGenericMouse();
    if (!mouse)
        return;
    int moved[2];
    for (int i = 0; i < 2; ++i) {
        m_rawRemainder[i] += delta[i];
        moved[i] = static_cast<int>(std::trunc(m_rawRemainder[i]));
        m_rawRemainder[i] -= moved[i];
    }
    if (moved[0] || moved[1])
        mouse->moveRelative(moved[0], moved[1]);
}

} // namespace quarn::input::x11
