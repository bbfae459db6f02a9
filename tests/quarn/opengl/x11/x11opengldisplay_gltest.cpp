#include "quarn/opengl/x11/x11opengldisplay.h"

#include <gtest/gtest.h>
// Xlib after the test framework, whose names its macros would replace.
#include <GL/gl.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "quarn/core/system/posix/xerrortrap.h"
#include "quarn/graphics/displaylistener.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/image.h"
#include "quarn/input/x11/padinputmanager.h"
#include "quarn/input/x11/x11inputmanager.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/x11/displaymodeservice.h"

namespace quarn::opengl::x11 {

using quarn::posix::XErrorTrap;

namespace {

using quarn::graphics::Color;
using quarn::graphics::Display;
using quarn::graphics::DisplayMode;
using quarn::graphics::PixelFormat;

// A screen of 1280 x 1024 at 32 bits that records the switches asked of it.
class FakeModeService : public DisplayModeService
{
public:
    DisplayMode getCurrentMode() override { return current; }
    void getModes(std::vector<DisplayMode>& modes) override { modes = offered; }
    void setMode(const DisplayMode& mode) override
    {
        if (refuse)
            QUARN_THROW(quarn::graphics::DisplayModeException, mode, "Failed to set display mode (refused)");
        switches.push_back(mode);
        current = toDisplayMode(mode.width, mode.height, 32, mode.frequency);
    }
    void restoreMode() override
    {
        ++restores;
        current = desktop;
    }

    const DisplayMode desktop = toDisplayMode(1280, 1024, 32, 60);
    DisplayMode current = desktop;
    std::vector<DisplayMode> offered;
    std::vector<DisplayMode> switches;
    int restores = 0;
    bool refuse = false;
};

class ActivationListener : public quarn::graphics::DisplayListener
{
public:
    void activated(bool active) override { changes.push_back(active); }
    std::vector<bool> changes;
};

std::array<unsigned char, 4> readPixel(int x, int y)
{
    std::array<unsigned char, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

class X11OpenGLDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = createX11OpenGLDisplay();
        m_modes = std::make_shared<FakeModeService>();
        m_display->setModeService(m_modes);
    }

    void TearDown() override { Display::setInstance(nullptr); }

    void openWindowed(std::uint32_t width = 64, std::uint32_t height = 48)
    {
        m_display->open(DisplayMode(width, height, PixelFormat::RGBA8888));
    }

    ::Display* x() const { return m_display->getXDisplay(); }
    ::Window window() const { return reinterpret_cast<::Window>(m_display->getWindowHandle()); }
    std::string title() const
    {
        char* name = nullptr;
        if (!XFetchName(x(), window(), &name) || !name)
            return {};
        std::string text(name);
        XFree(name);
        return text;
    }

    // What a window manager sends when its close box is clicked.
    void clickCloseBox()
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window();
        event.xclient.message_type = XInternAtom(x(), "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x(), "WM_DELETE_WINDOW", False));
        XSendEvent(x(), window(), False, NoEventMask, &event);
    }

    // Pumps until the condition holds; the server answers asynchronously.
    template <class Condition> bool pumpUntil(Condition condition)
    {
        for (int i = 0; i < 200 && !condition(); ++i) {
            XSync(x(), False);
            m_display->update();
        }
        return condition();
    }

    X11OpenGLDisplay* m_display = nullptr;
    std::shared_ptr<FakeModeService> m_modes;
};

TEST_F(X11OpenGLDisplayTest, OpensClearsPresentsAndCloses)
{
    EXPECT_EQ(X11OpenGLDisplay::getLiveDisplay(), m_display);
    EXPECT_FALSE(m_display->isOpen());
    openWindowed();
    ASSERT_TRUE(m_display->isOpen());
    EXPECT_EQ(&Display::instance(), m_display);
    EXPECT_NE(window(), 0u);
    EXPECT_EQ(readPixel(10, 10), (std::array<unsigned char, 4>{0, 0, 0, 255}));

    m_display->clear(Display::CLEAR_ALL, Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(readPixel(10, 10), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    m_display->update();
    EXPECT_TRUE(m_display->isOpen());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    m_display->close();
    EXPECT_FALSE(m_display->isOpen());
    EXPECT_EQ(m_display->getWindowHandle(), nullptr);
    m_display->close();
    m_display->update();
}

TEST_F(X11OpenGLDisplayTest, ResizedWindowSetsTheViewport)
{
    openWindowed();
    XResizeWindow(x(), window(), 100, 80);
    ASSERT_TRUE(pumpUntil([&] { return m_display->getViewport().width == 100; }));
    EXPECT_EQ(m_display->getViewport(), quarn::graphics::Viewport(0, 0, 100, 80));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 100);
    EXPECT_EQ(viewport[3], 80);
}

TEST_F(X11OpenGLDisplayTest, CloseBoxClosesTheDisplay)
{
    openWindowed();
    clickCloseBox();
    ASSERT_TRUE(pumpUntil([&] { return !m_display->isOpen(); }));
    EXPECT_EQ(m_display->getWindowHandle(), nullptr);
}

TEST_F(X11OpenGLDisplayTest, FocusChangesActivationAndOtherEventsGoToTheHandler)
{
    openWindowed();
    ActivationListener listener;
    m_display->addListener(&listener);
    // Shared with the handler, which the display keeps until the fixture
    // deletes it: a display deleted while open calls it once more.
    auto handed = std::make_shared<std::vector<int>>();
    m_display->setEventHandler([handed](const XEvent& event) { handed->push_back(event.type); });

    XEvent event{};
    event.xany.window = window();
    event.type = FocusOut;
    m_display->handleEvent(event);
    EXPECT_FALSE(m_display->isActive());
    m_display->handleEvent(event);
    event.type = FocusIn;
    m_display->handleEvent(event);
    EXPECT_TRUE(m_display->isActive());
    EXPECT_EQ(listener.changes, (std::vector<bool>{false, true}));

    event.type = KeyPress;
    m_display->handleEvent(event);
    event.xany.window = 0;
    event.type = FocusOut;
    m_display->handleEvent(event);
    // Focus changes reach the handler after the display took them in.
    EXPECT_EQ(*handed, (std::vector<int>{FocusOut, FocusOut, FocusIn, KeyPress, FocusOut}));
    EXPECT_TRUE(m_display->isActive());
    m_display->removeListener(&listener);

    // The handler hears of the window's end as the display closes.
    m_display->close();
    EXPECT_EQ(handed->back(), DestroyNotify);
}

// Deleted while open, as a replaced singleton is, the display still tells
// its handler that the window is gone, so that no input manager keeps asking
// things of it.
TEST_F(X11OpenGLDisplayTest, ADisplayDeletedWhileOpenTellsItsHandlerTheWindowIsGone)
{
    openWindowed();
    const ::Window opened = window();
    auto gone = std::make_shared<std::vector<::Window>>();
    m_display->setEventHandler([gone](const XEvent& event) {
        if (event.type == DestroyNotify)
            gone->push_back(event.xdestroywindow.window);
    });
    Display::setInstance(nullptr);
    m_display = nullptr;
    EXPECT_EQ(*gone, std::vector<::Window>{opened});
}

class SizeListener : public quarn::graphics::DisplayListener
{
public:
    void resized(std::uint32_t width, std::uint32_t height) override { sizes.emplace_back(width, height); }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
};

// A window the window manager or the player resizes: the display takes the
// size, tells its listeners once and draws into the whole window.
TEST_F(X11OpenGLDisplayTest, AResizedWindowResizesTheDisplay)
{
    openWindowed(64, 48);
    SizeListener listener;
    m_display->addListener(&listener);
    XEvent event{};
    event.xany.window = window();
    event.type = ConfigureNotify;
    event.xconfigure.width = 64;
    event.xconfigure.height = 48;
    m_display->handleEvent(event);
    EXPECT_TRUE(listener.sizes.empty()) << "the same size is no resize";
    event.xconfigure.width = 40;
    event.xconfigure.height = 30;
    m_display->handleEvent(event);
    EXPECT_EQ(m_display->width(), 40u);
    EXPECT_EQ(m_display->height(), 30u);
    EXPECT_EQ(listener.sizes, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{40u, 30u}}));
    EXPECT_EQ(m_display->getViewport().width, 40);
    EXPECT_EQ(m_display->getViewport().height, 30);
    m_display->removeListener(&listener);
}

TEST_F(X11OpenGLDisplayTest, TheInputManagerOfTheWindowGetsItsEvents)
{
    openWindowed();
    quarn::input::InputManager* made = m_display->createInputManager();
    auto* manager = dynamic_cast<quarn::input::x11::X11PadInputManager*>(made);
    ASSERT_NE(manager, nullptr);
    quarn::input::InputManager::setInstance(manager);

    XEvent event{};
    event.xany.window = window();
    event.type = FocusIn;
    m_display->handleEvent(event);
    EXPECT_TRUE(manager->isFocused());
    event.type = FocusOut;
    m_display->handleEvent(event);
    EXPECT_FALSE(manager->isFocused());

    // Without a manager the events go nowhere.
    quarn::input::InputManager::destroyInputManager();
    event.type = FocusIn;
    m_display->handleEvent(event);
    EXPECT_TRUE(m_display->isActive());
}

// A menu is up (pointer shown, absolute) when the window manager's close
// box closes the window; leaving the menu then turns relative mouse on
// again, and the game goes on to its shutdown. None of it may ask anything
// of the destroyed window: Xlib ends the process on the error.
TEST_F(X11OpenGLDisplayTest, AfterTheCloseBoxTheInputManagerAsksNothingOfTheGoneWindow)
{
    openWindowed();
    quarn::input::InputManager* manager = m_display->createInputManager();
    auto* x11 = dynamic_cast<quarn::input::x11::X11InputManager*>(manager);
    ASSERT_NE(x11, nullptr);
    quarn::input::InputManager::setInstance(manager);
    XEvent focus{};
    focus.xany.window = window();
    focus.type = FocusIn;
    m_display->handleEvent(focus);
    ASSERT_TRUE(x11->isFocused());
    // Played with the pointer hidden, then the menu shows it.
    manager->setCursorVisible(false);
    manager->setCursorVisible(true);
    manager->setRelativeMouse(false);

    ::Display* connection = x();
    clickCloseBox();
    ASSERT_TRUE(pumpUntil([&] { return !m_display->isOpen(); }));
    EXPECT_EQ(x11->getWindow(), 0u);
    EXPECT_FALSE(x11->isFocused());

    XErrorTrap trap(connection);
    manager->setRelativeMouse(true);
    manager->update(0.0, 0.1);
    manager->setCursorPosition(5, 5);
    manager->setCursorVisible(true);
    manager->setCursorVisible(false);
    quarn::input::InputManager::destroyInputManager();
    EXPECT_EQ(trap.sync(), 0) << "an X request on the destroyed window";
}

// Another program destroys the window (xdotool windowclose, a desktop that
// crashes): the display closes as after the close box, and the frame drawn
// before it read of the window's end must not end the process on the error.
TEST_F(X11OpenGLDisplayTest, AWindowDestroyedByAnotherProgramClosesTheDisplay)
{
    openWindowed();
    quarn::input::InputManager* manager = m_display->createInputManager();
    auto* x11 = dynamic_cast<quarn::input::x11::X11InputManager*>(manager);
    ASSERT_NE(x11, nullptr);
    quarn::input::InputManager::setInstance(manager);
    const ::Window opened = window();
    ::Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, opened);
    XSync(other, False);
    XCloseDisplay(other);

    m_display->update(); // draws into the window before it reads of its end
    ASSERT_TRUE(pumpUntil([&] { return !m_display->isOpen(); }));
    EXPECT_EQ(m_display->getWindowHandle(), nullptr);
    EXPECT_EQ(x11->getWindow(), 0u) << "the input manager forgot the window";
    m_display->update();
    m_display->open(DisplayMode(32, 32, PixelFormat::RGBA8888));
    EXPECT_TRUE(m_display->isOpen()) << "a new window opens as after the close box";
    EXPECT_EQ(x11->getWindow(), window());
    quarn::input::InputManager::destroyInputManager();
}

// The server drops the game while a window opens (a new mode applied, the
// server ending): once the connection broke, Xlib's waits for an event never
// return, and the open must end instead of waiting for the window's map.
// In a process of its own, as the broken connection is the process's one.
TEST_F(X11OpenGLDisplayTest, AConnectionThatBreaksWhileAWindowOpensEndsTheOpen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20); // a hung open ends by the signal
            openWindowed();
            ::Display* other = XOpenDisplay(nullptr);
            if (!other)
                std::_Exit(2);
            XKillClient(other, window());
            XSync(other, False);
            try {
                m_display->open(DisplayMode(32, 32, PixelFormat::RGBA8888));
            } catch (const std::exception&) {
            }
            std::_Exit(m_display->isOpen() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(X11OpenGLDisplayTest, TheIconBecomesTheWindowManagersIcon)
{
    openWindowed();
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
    quarn::core::RefPtr<quarn::graphics::Image> icon(
        new quarn::graphics::Image(pixels, 2, 1, PixelFormat::RGBA8888));
    m_display->setIcon(icon.get());

    const Atom property = XInternAtom(x(), "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(x(), window(), property, 0, 16, False, XA_CARDINAL, &type, &format, &count,
                                 &remaining, &data),
              Success);
    ASSERT_NE(data, nullptr);
    // Xlib hands 32-bit items back in longs, sign-extended.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    std::vector<unsigned long> words;
    for (unsigned long i = 0; i < count; ++i)
        words.push_back(values[i] & 0xFFFFFFFFul);
    EXPECT_EQ(words, (std::vector<unsigned long>{2, 1, 0xFFFF0000ul, 0x800000FFul}));
    XFree(data);

    m_display->setIcon(nullptr);
    data = nullptr;
    XGetWindowProperty(x(), window(), property, 0, 16, False, XA_CARDINAL, &type, &format, &count, &remaining,
                       &data);
    EXPECT_EQ(count, 0u);
    if (data)
        XFree(data);
}

// Another mode opens another window: it keeps the title the game gave, and
// the input manager reads the keyboard and mouse there.
TEST_F(X11OpenGLDisplayTest, ReopeningReplacesTheWindowWithItsTitleAndInput)
{
    openWindowed();
    EXPECT_EQ(title(), X11OpenGLDisplay::WINDOW_TITLE);
    m_display->setTitle("Pebblewick");
    quarn::input::InputManager::setInstance(m_display->createInputManager());
    auto* manager = dynamic_cast<quarn::input::x11::X11InputManager*>(&quarn::input::InputManager::instance());
    ASSERT_NE(manager, nullptr);
    manager->setCursorVisible(false);
    const ::Window first = window();
    EXPECT_EQ(manager->getWindow(), first);

    openWindowed(32, 32);
    EXPECT_TRUE(m_display->isOpen());
    EXPECT_NE(window(), first);
    XWindowAttributes attributes{};
    EXPECT_NE(XGetWindowAttributes(x(), window(), &attributes), 0);
    EXPECT_EQ(attributes.width, 32);
    EXPECT_EQ(title(), "Pebblewick");
    EXPECT_EQ(manager->getWindow(), window());
    constexpr long INPUT = KeyPressMask | KeyReleaseMask | ButtonPressMask | PointerMotionMask | FocusChangeMask;
    EXPECT_EQ(attributes.your_event_mask & INPUT, INPUT);
    quarn::input::InputManager::destroyInputManager();
}

// Holds every other client off the server while it lives: windows of tests
// beside this one cannot move the focus between a test's moves and looks.
class ServerGrab
{
public:
    explicit ServerGrab(::Display* display) : m_display(display) { XGrabServer(m_display); }
    ~ServerGrab()
    {
        XUngrabServer(m_display);
        XSync(m_display, False);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    ::Display* m_display;
};

// The window takes the focus when it opens, as a window the player brings
// up gets it, and tells whether it still holds it. Windows of tests beside
// this one may take the focus at any moment, so the looks at it are made
// with the server held, and the focus a new window was given is read from
// the event it got for it.
TEST_F(X11OpenGLDisplayTest, TheOpenedWindowTakesTheFocusAndTellsWhenItIsGone)
{
    EXPECT_FALSE(m_display->hasInputFocus()) << "closed";
    openWindowed();
    const ::Window other = XCreateSimpleWindow(x(), DefaultRootWindow(x()), 0, 0, 8, 8, 0, 0, 0);
    XMapWindow(x(), other);
    XSync(x(), False);
    const auto focusOn = [&](::Window window) {
        XErrorTrap trap(x());
        XSetInputFocus(x(), window, RevertToParent, CurrentTime);
        return trap.sync();
    };
    {
        ServerGrab held(x());
        EXPECT_EQ(focusOn(other), 0);
        EXPECT_FALSE(m_display->hasInputFocus());
        EXPECT_EQ(focusOn(window()), 0);
        EXPECT_TRUE(m_display->hasInputFocus());
    }

    openWindowed(); // another mode: a new window
    XSync(x(), False);
    XEvent given;
    EXPECT_TRUE(XCheckTypedWindowEvent(x(), window(), FocusIn, &given)) << "the new window was not given the focus";
    XDestroyWindow(x(), other);
    XSync(x(), False);
}

// A window manager that lets the focus follow the pointer and puts windows
// into frames of its own: the window holds the focus while the pointer is in
// it, or in a window inside it, and not while it is on the frame around it.
TEST_F(X11OpenGLDisplayTest, WithTheFocusAtThePointerTheWindowInAFrameHoldsItUnderThePointer)
{
    openWindowed(64, 48);
    const ::Window root = DefaultRootWindow(x());
    const ::Window frame = XCreateSimpleWindow(x(), root, 0, 0, 84, 68, 0, 0, 0);
    XMapWindow(x(), frame);
    XReparentWindow(x(), window(), frame, 10, 10);
    const ::Window inside = XCreateSimpleWindow(x(), window(), 2, 2, 8, 8, 0, 0, 0);
    XMapWindow(x(), inside);
    XSync(x(), False);

    struct Case
    {
        const char* where;
        ::Window in;
        int x, y;
        bool focused;
    };
    const Case cases[] = {
        {"the window", window(), 40, 30, true},
        {"a window inside it", inside, 1, 1, true},
        {"the frame around it", frame, 2, 2, false},
        {"outside the frame", root, 300, 300, false},
    };
    {
        ServerGrab held(x());
        XSetInputFocus(x(), PointerRoot, RevertToPointerRoot, CurrentTime);
        for (const Case& c : cases) {
            XWarpPointer(x(), None, c.in, 0, 0, 0, 0, c.x, c.y);
            XSync(x(), False);
            EXPECT_EQ(m_display->hasInputFocus(), c.focused) << "the pointer on " << c.where;
        }
    }
    ::Display* connection = x();
    m_display->close(); // before the frame, which would take the window with it
    XDestroyWindow(connection, frame);
    XSync(connection, False);
}

TEST_F(X11OpenGLDisplayTest, FullScreenSwitchesOnlyWhenTheDesktopDiffers)
{
    struct Case
    {
        std::uint32_t width, height;
        std::int16_t frequency;
        bool switches;
    };
    for (const Case& c : {Case{640, 480, 0, true}, Case{1280, 1024, 0, false}, Case{1280, 1024, -1, false},
                          Case{1280, 1024, 60, false}, Case{1280, 1024, 75, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "@" << c.frequency);
        m_modes->switches.clear();
        m_modes->restores = 0;
        DisplayMode mode(c.width, c.height, PixelFormat::ARGB8888, true, false, c.frequency, 24, 8);
        m_display->open(mode);
        ASSERT_TRUE(m_display->isOpen());
        EXPECT_EQ(m_modes->switches.size(), c.switches ? 1u : 0u);
        XWindowAttributes attributes{};
        XSync(x(), False);
        XGetWindowAttributes(x(), window(), &attributes);
        EXPECT_EQ(attributes.x, 0);
        EXPECT_EQ(attributes.width, static_cast<int>(c.width));
        m_display->close();
        EXPECT_EQ(m_modes->restores, 1);
    }
}

TEST_F(X11OpenGLDisplayTest, RefusedFullScreenModeLeavesTheDisplayClosed)
{
    m_modes->refuse = true;
    DisplayMode mode(640, 480, PixelFormat::ARGB8888, true, false, 0, 24, 8);
    EXPECT_THROW(m_display->open(mode), quarn::graphics::DisplayModeException);
    EXPECT_FALSE(m_display->isOpen());
    EXPECT_EQ(m_display->getWindowHandle(), nullptr);
}

TEST_F(X11OpenGLDisplayTest, ModesListOnlyDeepAndDistinctModes)
{
    DisplayMode palette(800, 600, PixelFormat::PALETTE8);
    m_modes->offered = {FakeModeService::toDisplayMode(800, 600, 32, 60), palette,
                        FakeModeService::toDisplayMode(800, 600, 32, 60),
                        FakeModeService::toDisplayMode(1024, 768, 24, 60)};
    const std::vector<DisplayMode>& modes = m_display->getDisplayModes();
    ASSERT_EQ(modes.size(), 2u);
    for (const DisplayMode& mode : modes)
        EXPECT_GE(mode.pixelFormat.getTotalBits(), 15u);
}

TEST_F(X11OpenGLDisplayTest, VSyncChoosesTheSwapInterval)
{
    openWindowed();
    if (!quarn::opengl::glXSwapIntervalEXT)
        GTEST_SKIP() << "no GLX_EXT_swap_control";
    m_display->setVSync(1);
    EXPECT_EQ(m_display->getSwapInterval(), 1);
    m_display->setVSync(0);
    EXPECT_EQ(m_display->getSwapInterval(), 0);
    m_display->setVSync(2);
    const bool tear = m_display->getOpenGLCapabilities().has(OpenGLDisplayCaps::OGL_EXT_SWAP_CONTROL_TEAR);
    EXPECT_EQ(m_display->getSwapInterval(), tear ? -1 : 1);
}

TEST_F(X11OpenGLDisplayTest, MultisampledRequestOpens)
{
    DisplayMode mode(64, 48, PixelFormat::RGBA8888);
    mode.multisampleSamples = 4;
    m_display->open(mode);
    EXPECT_TRUE(m_display->isOpen());
    m_display->clear(Display::CLEAR_ALL, Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(readPixel(5, 5), (std::array<unsigned char, 4>{0, 255, 0, 255}));
}

} // namespace
} // namespace quarn::opengl::x11
