#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quarn/graphics/nulldisplay.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/x11/x11inputmanager.h"
#include "tests/quarn/input/scriptedevdevsource.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

namespace quarn::input::test {
namespace {

// A raw XInput2 motion of the valuators in the mask; the event points into
// the record, so it stays where it was made.
struct RawMotion
{
    RawMotion(int opcode, unsigned char valuators, double first, double second = 0.0)
        : mask{valuators}, values{first, second}
    {
        raw.valuators.mask_len = 1;
        raw.valuators.mask = mask;
        raw.raw_values = values;
        event.xcookie.type = GenericEvent;
        event.xcookie.extension = opcode;
        event.xcookie.evtype = XI_RawMotion;
        event.xcookie.data = &raw;
    }
    RawMotion(const RawMotion&) = delete;
    RawMotion& operator=(const RawMotion&) = delete;

    unsigned char mask[1];
    double values[2];
    XIRawEvent raw{};
    XEvent event{};
};


using x11::X11InputManager;

constexpr int WIDTH = 200;
constexpr int HEIGHT = 100;

// A bare mapped and focused window on the test's X server, with an X11 input
// manager installed for it; no pads.
class X11Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        x11::setEvdevSource(std::make_shared<ScriptedEvdevSource>());
        ASSERT_NE(display, nullptr) << "needs an X server (xvfb-run)";
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, WIDTH, HEIGHT, 0, 0, 0);
        XSelectInput(display, window, StructureNotifyMask);
        XMapWindow(display, window);
        XEvent event;
        do
            XNextEvent(display, &event);
        while (event.type != MapNotify);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        manager = new X11InputManager(display, window);
        tellFocused();
        InputManager::setInstance(manager);
        keyboard = manager->getGenericKeyboard();
        mouse = manager->getGenericMouse();
    }
    void TearDown() override
    {
        InputManager::destroyInputManager();
        if (display && window) {
            XDestroyWindow(display, window);
            XSync(display, False);
        }
        x11::setEvdevSource(nullptr);
    }
    // One connection for all the tests. A server started just now for the
    // test run may still be coming up on a loaded machine.
    static void SetUpTestSuite()
    {
        for (int attempt = 0; attempt < 50 && !display; ++attempt) {
            display = XOpenDisplay(nullptr);
            if (!display)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    static void TearDownTestSuite()
    {
        if (display)
            XCloseDisplay(display);
        display = nullptr;
    }

    // Other tests' windows on the shared server may take the focus at any
    // moment; the manager is told it has it, as the display would.
    void tellFocused()
    {
        XEvent focusIn{};
        focusIn.xfocus.type = FocusIn;
        focusIn.xfocus.window = window;
        manager->handleEvent(focusIn);
    }
    void frame() { manager->update(0.0, 0.1); }
    XEvent key(KeySym keysym, bool down)
    {
        XEvent event{};
        event.xkey.type = down ? KeyPress : KeyRelease;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.keycode = XKeysymToKeycode(display, keysym);
        return event;
    }
    XEvent motion(int x, int y)
    {
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.window = window;
        event.xmotion.x = x;
        event.xmotion.y = y;
        return event;
    }
    XEvent button(unsigned number, bool down)
    {
        XEvent event{};
        event.xbutton.type = down ? ButtonPress : ButtonRelease;
        event.xbutton.button = number;
        return event;
    }
    int xinputOpcode()
    {
        int opcode, firstEvent, firstError;
        XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError);
        return opcode;
    }
    void pointer(int& x, int& y)
    {
        Window root, child;
        int rootX, rootY;
        unsigned mask;
        XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
    }

    static inline Display* display = nullptr;
    Window window = 0;
    X11InputManager* manager = nullptr;
    GenericKeyboard* keyboard = nullptr;
    GenericMouse* mouse = nullptr;
};

TEST_F(X11Fixture, KeysAreReadByTheirUnshiftedSymbol)
{
    struct Case
    {
        KeySym keysym;
        int code;
    };
    const Case cases[] = {{XK_a, 97},         {XK_z, 122},      {XK_exclam, 49}, // Shift+1 is still the key 1
                          {XK_Control_R, 305}, {XK_Control_L, 306}, {XK_Shift_R, 303}, {XK_F1, 282},
                          {XK_KP_Up, 264},    {XK_Up, 273},     {XK_Escape, 27},   {XK_Delete, 127}};
    for (const Case& c : cases) {
        ASSERT_NE(XKeysymToKeycode(display, c.keysym), 0) << XKeysymToString(c.keysym);
        EXPECT_TRUE(manager->handleEvent(key(c.keysym, true)));
        frame();
        EXPECT_TRUE(keyboard->keyboardState().keyDown(c.code)) << XKeysymToString(c.keysym);
        manager->handleEvent(key(c.keysym, false));
        frame();
        EXPECT_TRUE(keyboard->keyboardState().keyUp(c.code)) << XKeysymToString(c.keysym);
    }
}

// With NumLock on the keypad types digits, which have no key codes; its
// Enter stays a key, and a key held while NumLock goes on is still let go.
TEST_F(X11Fixture, KeypadDigitsGiveNoKeyWithNumLockOn)
{
    const unsigned numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
    ASSERT_NE(numLock, 0u);
    auto locked = [&](KeySym keysym, bool down) {
        XEvent event = key(keysym, down);
        event.xkey.state = numLock;
        return event;
    };
    for (KeySym keysym : {XK_KP_Up, XK_KP_Insert, XK_KP_Delete, XK_KP_Begin}) {
        manager->handleEvent(locked(keysym, true));
        frame();
        EXPECT_FALSE(keyboard->keyboardState().keyPressed(X11InputManager::keyCodeFromKeysym(keysym)))
            << XKeysymToString(keysym);
    }
    manager->handleEvent(locked(XK_KP_Enter, true));
    frame();
    EXPECT_TRUE(keyboard->keyboardState().keyDown(271));

    manager->handleEvent(key(XK_KP_Up, true));
    frame();
    EXPECT_TRUE(keyboard->keyboardState().keyDown(264));
    manager->handleEvent(locked(XK_KP_Up, false));
    frame();
    EXPECT_TRUE(keyboard->keyboardState().keyUp(264));
}

TEST_F(X11Fixture, KeysOutsideTheTableGiveNothing)
{
    for (KeySym keysym : {XK_Super_L, XK_comma, XK_Caps_Lock, XK_KP_Add})
        EXPECT_EQ(X11InputManager::keyCodeFromKeysym(keysym), 0) << XKeysymToString(keysym);
    EXPECT_EQ(X11InputManager::keyCodeFromKeysym(XK_F15), 296);
    EXPECT_EQ(X11InputManager::keyCodeFromKeysym(XK_KP_Insert), 256);
}

TEST_F(X11Fixture, RepeatedPressesKeepAKeyHeld)
{
    manager->handleEvent(key(XK_space, true));
    frame();
    for (int i = 0; i < 3; ++i) {
        manager->handleEvent(key(XK_space, true)); // detectable auto-repeat: no release between
        frame();
        EXPECT_TRUE(keyboard->keyboardState().keyPressed(32));
        EXPECT_FALSE(keyboard->keyboardState().keyDown(32));
    }
}

TEST_F(X11Fixture, PointerAndButtonsInAbsoluteMode)
{
    manager->handleEvent(motion(100, 50));
    EXPECT_TRUE(manager->handleEvent(button(1, true)));
    EXPECT_TRUE(manager->handleEvent(button(3, true)));
    EXPECT_FALSE(manager->handleEvent(button(4, true))) << "the wheel is not read";
    frame();
    EXPECT_EQ(mouse->mouseState().m_axisStates[0], 100);
    EXPECT_EQ(mouse->mouseState().m_axisStates[1], 50);
    EXPECT_EQ(mouse->mouseState().m_buttonStates[0], BUTTON_STATE_DOWN);
    EXPECT_EQ(mouse->mouseState().m_buttonStates[1], BUTTON_STATE_NONE);
    EXPECT_EQ(mouse->mouseState().m_buttonStates[2], BUTTON_STATE_DOWN);
    manager->handleEvent(motion(-5, -7)); // dragged out of the window: signed
    frame();
    EXPECT_EQ(mouse->mouseState().m_axisStates[0], -5);
    EXPECT_EQ(mouse->mouseState().m_axisStates[1], -7);
}

// After its window is gone the manager follows only the display's new
// window: a window of another program, or one that does not exist, is
// neither taken nor may its error end the process.
TEST_F(X11Fixture, OnlyTheDisplaysNewWindowIsTaken)
{
    struct WindowDisplay : quarn::graphics::NullDisplay
    {
        void* getWindowHandle() const override { return reinterpret_cast<void*>(shown); }
        Window shown = 0;
    };
    auto* shown = new WindowDisplay;
    quarn::graphics::Display::setInstance(shown);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window foreign = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 8, 8, 0, 0, 0);
    XSync(other, False);
    const Window ownNew = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XSync(display, False);

    struct Case
    {
        const char* what;
        Window created;
        Window displayed;
        Window taken;
    };
    const Case cases[] = {
        {"another program's window", foreign, window, 0},
        {"a window that does not exist", 0x13, 0x13, 0},
        {"the display's new window", ownNew, ownNew, ownNew},
    };
    for (const Case& c : cases) {
        XEvent destroyed{};
        destroyed.xdestroywindow.type = DestroyNotify;
        destroyed.xdestroywindow.window = manager->getWindow();
        manager->handleEvent(destroyed);
        shown->shown = c.displayed;
        XEvent created{};
        created.xcreatewindow.type = CreateNotify;
        created.xcreatewindow.window = c.created;
        created.xcreatewindow.parent = DefaultRootWindow(display);
        manager->handleEvent(created);
        EXPECT_EQ(manager->getWindow(), c.taken) << c.what;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, ownNew, &attributes);
    EXPECT_NE(attributes.your_event_mask & KeyPressMask, 0) << "the new window's keys are read";
    quarn::graphics::Display::setInstance(nullptr);
    XDestroyWindow(display, ownNew);
    XCloseDisplay(other);
}

TEST_F(X11Fixture, TheServersOwnEventsReachTheManager)
{
    XWarpPointer(display, None, window, 0, 0, 0, 0, 12, 34);
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        manager->handleEvent(event);
    }
    frame();
    EXPECT_EQ(mouse->mouseState().m_axisStates[0], 12);
    EXPECT_EQ(mouse->mouseState().m_axisStates[1], 34);
}

TEST_F(X11Fixture, RawMotionMovesTheMouseInRelativeModeOnly)
{
    ASSERT_TRUE(manager->hasRawMotion()) << "the test server has XInput2";
    RawMotion raw(xinputOpcode(), 0x3, 3.5, -2.0);
    const XEvent& generic = raw.event;

    manager->handleEvent(generic);
    frame();
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[0], 0) << "absolute mode ignores raw motion";

    manager->setRelativeMouse(true);
    frame();
    manager->handleEvent(motion(10, 10)); // pointer motion does not count
    manager->handleEvent(generic);
    frame();
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[0], 3);
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[1], -2);
    manager->handleEvent(generic); // the half pixel left over joins in
    frame();
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[0], 4);
}

// Injected moves, to a place (as remote desktops send them) or by a
// distance, move the mouse as far as the pointer went.
TEST_F(X11Fixture, InjectedPlacesAndMovesMoveTheMouseByTheirDistance)
{
    ASSERT_TRUE(manager->hasRawMotion()) << "the test server has XInput2";
    manager->setRelativeMouse(true);
    frame();
    auto pump = [&] {
        XSync(display, False);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            manager->handleEvent(event);
        }
        frame();
    };
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), WIDTH / 2, HEIGHT / 2, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX - 20, rootY, CurrentTime);
    pump(); // the first place: where the device starts from
    XTestFakeMotionEvent(display, -1, rootX - 10, rootY + 4, CurrentTime);
    pump();
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[0], 10);
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[1], 4);
    XTestFakeRelativeMotionEvent(display, -6, 3, CurrentTime);
    pump();
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[0], -6);
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[1], 3);
}

TEST_F(X11Fixture, WithoutRawMotionRelativeMovesComeFromTheCentre)
{
    struct NoRawMotion : X11InputManager
    {
        using X11InputManager::X11InputManager;
        using X11InputManager::disableRawMotion;
    };
    auto* plain = new NoRawMotion(display, window);
    plain->disableRawMotion();
    InputManager::setInstance(plain);
    manager = plain;
    mouse = plain->getGenericMouse();
    plain->setRelativeMouse(true);
    frame();
    plain->handleEvent(motion(WIDTH / 2 + 7, HEIGHT / 2 - 3));
    frame();
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[0], 7);
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[1], -3);
    int x, y;
    pointer(x, y);
    EXPECT_EQ(x, WIDTH / 2) << "put back in the middle";
    plain->handleEvent(motion(WIDTH / 2, HEIGHT / 2)); // the warp's own motion
    frame();
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[0], 0);
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[1], 0);
}

TEST_F(X11Fixture, CursorWarpsOnlyWhileFocusedAndStaysCentredInRelativeMode)
{
    ASSERT_TRUE(manager->isFocused());
    int x, y;
    manager->setCursorPosition(30, 40);
    pointer(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);

    manager->setRelativeMouse(true);
    pointer(x, y);
    EXPECT_EQ(x, WIDTH / 2);
    EXPECT_EQ(y, HEIGHT / 2);
    XWarpPointer(display, None, window, 0, 0, 0, 0, 5, 5);
    XSync(display, False);
    manager->handleEvent(motion(5, 5));
    frame();
    pointer(x, y);
    EXPECT_EQ(x, WIDTH / 2);
    EXPECT_EQ(y, HEIGHT / 2);

    XEvent focusOut{};
    focusOut.xfocus.type = FocusOut;
    manager->handleEvent(focusOut);
    manager->setCursorPosition(10, 10);
    pointer(x, y);
    EXPECT_EQ(x, WIDTH / 2) << "an unfocused window leaves the pointer alone";
}

TEST_F(X11Fixture, LosingTheFocusReleasesWhatIsHeldAndStopsRelativeMotion)
{
    struct Recorder : InputHandler
    {
        std::vector<std::pair<int, int>> ups; // kind and key or button
        void handleInputEvent(const InputEvent& event) override
        {
            if (event.kind == InputEvent::KIND_KEY_UP)
                ups.emplace_back(event.kind, event.first);
            else if (event.kind == InputEvent::KIND_MOUSE_UP)
                ups.emplace_back(event.kind, event.third);
        }
    } recorder;
    manager->addInputHandler(&recorder);
    ASSERT_TRUE(manager->hasRawMotion()) << "the test server has XInput2";
    RawMotion raw(xinputOpcode(), 0x1, 3.5);
    const XEvent& rawMotion = raw.event;

    manager->setRelativeMouse(true);
    manager->handleEvent(key(XK_w, true));
    manager->handleEvent(key(XK_Shift_L, true));
    manager->handleEvent(key(XK_d, true));
    manager->handleEvent(key(XK_d, false)); // let go in time: not released again
    manager->handleEvent(button(1, true));
    manager->handleEvent(button(3, true));
    manager->handleEvent(rawMotion); // 3 pixels now, half a pixel kept
    frame();
    ASSERT_EQ(mouse->mouseState().m_relativeAxisStates[0], 3);
    frame(); // held, not just gone down
    ASSERT_TRUE(keyboard->keyboardState().keyPressed(119));
    ASSERT_EQ(mouse->mouseState().m_buttonStates[0], BUTTON_STATE_PRESSED);
    recorder.ups.clear();

    // Another window takes the focus, as after Alt+Tab; the window is given
    // the focus first in case another test's window took it meanwhile.
    Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(display, other, StructureNotifyMask);
    XMapWindow(display, other);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify || event.xmap.window != other);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    XSync(display, False);
    bool lost = false;
    while (XPending(display)) {
        XNextEvent(display, &event);
        if (event.xany.window != window)
            continue;
        lost = lost || event.type == FocusOut;
        manager->handleEvent(event);
    }
    ASSERT_TRUE(lost) << "the server reported the focus going";
    EXPECT_FALSE(manager->isFocused());
    const std::vector<std::pair<int, int>> released = {{InputEvent::KIND_KEY_UP, 119},
                                                       {InputEvent::KIND_KEY_UP, 304},
                                                       {InputEvent::KIND_MOUSE_UP, 0},
                                                       {InputEvent::KIND_MOUSE_UP, 2}};
    EXPECT_EQ(recorder.ups, released);

    manager->handleEvent(rawMotion);
    frame();
    const KeyboardState& keys = keyboard->keyboardState();
    EXPECT_TRUE(keys.keyUp(119));
    EXPECT_TRUE(keys.keyUp(304));
    EXPECT_FALSE(keys.keyPressed(119));
    EXPECT_FALSE(keys.keyUp(100)) << "released before the focus went";
    EXPECT_EQ(mouse->mouseState().m_buttonStates[0], BUTTON_STATE_UP);
    EXPECT_EQ(mouse->mouseState().m_buttonStates[2], BUTTON_STATE_UP);
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[0], 0) << "no relative motion without the focus";
    frame();
    EXPECT_EQ(mouse->mouseState().m_buttonStates[0], BUTTON_STATE_NONE);

    tellFocused();
    manager->handleEvent(rawMotion);
    frame();
    EXPECT_EQ(mouse->mouseState().m_relativeAxisStates[0], 3)
        << "the half pixel from before the loss is gone";
    manager->removeInputHandler(&recorder);
    XDestroyWindow(display, other);
}

// A drag with real pointer input through the X server: the pointer moves,
// the left button goes down, the pointer moves while it is held, the button
// goes up and the pointer moves again; one frame after each step. A held
// button grabs the pointer, which under XInput 2.0 stops raw motion.
class X11DragFixture : public X11Fixture
{
protected:
    struct Step
    {
        ButtonState left;
        int dx;
        int dy;
        bool operator==(const Step&) const = default;
    };
    static inline const std::vector<Step> EXPECTED = {{BUTTON_STATE_NONE, 6, -4},
                                                      {BUTTON_STATE_DOWN, 5, 3},
                                                      {BUTTON_STATE_PRESSED, -7, 2},
                                                      {BUTTON_STATE_UP, 4, 4}};

    void TearDown() override
    {
        X11Fixture::TearDown();
        if (second)
            XCloseDisplay(second);
    }
    // The manager on a connection of its own, which asks for the XInput
    // version given; a connection keeps the version it asked for first.
    void useOwnConnection(int xiMinorVersion)
    {
        second = XOpenDisplay(nullptr);
        ASSERT_NE(second, nullptr);
        // One client at a time may listen for a window's button presses.
        InputManager::destroyInputManager();
        XSelectInput(display, window, StructureNotifyMask);
        XSync(display, False);
        manager = new X11InputManager(second, window, xiMinorVersion);
        tellFocused();
        InputManager::setInstance(manager);
        mouse = manager->getGenericMouse();
    }
    Display* connection() const { return second ? second : display; }
    // Hands the manager what its connection has, as the display would.
    void pump()
    {
        XSync(display, False);
        XSync(connection(), False);
        while (XPending(connection())) {
            XEvent event;
            XNextEvent(connection(), &event);
            manager->handleEvent(event);
        }
        while (second && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    void step(std::vector<Step>& seen)
    {
        pump();
        frame();
        // The frame puts the pointer back in the middle through the manager's
        // connection; that must happen before the next fake input of the
        // other connection, or the two cancel out.
        XSync(connection(), False);
        const MouseState& state = mouse->mouseState();
        seen.push_back({state.m_buttonStates[0], state.m_relativeAxisStates[0], state.m_relativeAxisStates[1]});
    }
    // Windows of tests running beside this one may cover the window and take
    // the press; the drag is tried again then.
    std::vector<Step> drag()
    {
        std::vector<Step> seen;
        for (int attempt = 0; attempt < 5; ++attempt) {
            XMoveWindow(display, window, 900, 700);
            XRaiseWindow(display, window);
            XSync(display, False); // moved before the manager's connection puts the pointer on it
            manager->setRelativeMouse(true);
            pump();
            frame();
            seen.clear();
            XTestFakeRelativeMotionEvent(display, 6, -4, CurrentTime);
            step(seen);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeRelativeMotionEvent(display, 5, 3, CurrentTime);
            step(seen);
            XTestFakeRelativeMotionEvent(display, -7, 2, CurrentTime);
            step(seen);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XTestFakeRelativeMotionEvent(display, 4, 4, CurrentTime);
            step(seen);
            if (seen[1].left == BUTTON_STATE_DOWN)
                break;
        }
        return seen;
    }

    Display* second = nullptr;
};

TEST_F(X11DragFixture, MotionWhileAButtonIsHeldArrivesOnce)
{
    int opcode, event, error;
    ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &opcode, &opcode)) << "the test server has XTest";
    ASSERT_GE(manager->xinputMinorVersion(), 1) << "raw motion during grabs is asked for";
    EXPECT_EQ(drag(), EXPECTED);
}

TEST_F(X11DragFixture, UnderXInput20ThePointersMotionStandsInWhileAButtonIsHeld)
{
    useOwnConnection(0);
    ASSERT_EQ(manager->xinputMinorVersion(), 0);
    EXPECT_EQ(drag(), EXPECTED);
}

TEST_F(X11Fixture, HiddenCursorIsBlankOverTheWindow)
{
    manager->setCursorPosition(WIDTH / 2, HEIGHT / 2);
    auto cursorIsBlank = [&] {
        XSync(display, False);
        XFixesCursorImage* image = XFixesGetCursorImage(display);
        bool blank = true;
        for (int i = 0; i < image->width * image->height; ++i)
            blank = blank && (image->pixels[i] >> 24) == 0;
        XFree(image);
        return blank;
    };
    EXPECT_FALSE(cursorIsBlank());
    manager->setCursorVisible(false);
    EXPECT_TRUE(cursorIsBlank());
    manager->setCursorVisible(true);
    EXPECT_FALSE(cursorIsBlank());
}

} // namespace
} // namespace quarn::input::test
