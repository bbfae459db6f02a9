/*
 * Opens the game's windows on a real X11 server and asks the server itself what came out: size,
 * focus, icon and title. Each test parses settings, runs initImpl() on one graphics component and
 * then queries the live window through Xlib. The settings, the display and the result of the
 * driver check are shared by the process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/kernel/graphics.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/minigraphics.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/kernel/sleeponfocuslosthook.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/graphics/display.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/logcapture.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

namespace kernel = quarn::pebblewick::kernel;
using quarn::opengl::x11::X11OpenGLDisplay;
using quarn::pebblewick::kernel::Settings;

// The game's components on the real X11 display of the test server.
class X11ComponentTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        // The driver check remembers its result for the whole process, so it is cleared to let
        // each test start with a first check.
        kernel::resetDisplayRequirementCheck();
    }
    void TearDown() override
    {
        // The kernel goes first, while the settings and the display are still there.
        m_kernel.destroy();
        Settings::instance().release();
        quarn::graphics::Display::destroyDisplay();
        UserFilesTest::TearDown();
    }

    void parse(std::vector<const char*> arguments)
    {
        // The parser expects a program name in front, as in a real argv.
        arguments.insert(arguments.begin(), "pebblewick");
        Settings::instance().parse(static_cast<int>(arguments.size()), arguments.data());
    }

    static Window window() { return reinterpret_cast<Window>(X11OpenGLDisplay::getLiveDisplay()->getWindowHandle()); }
    static ::Display* xDisplay() { return X11OpenGLDisplay::getLiveDisplay()->getXDisplay(); }

    quarn::pebblewick::Kernel m_kernel;
};

TEST_F(X11ComponentTest, GraphicsOpensTheWindowInAFixedUpModeWithTheIcon)
{
    // A width of 0 can't be opened and is replaced by 640, while the valid height of 300 is kept.
    parse({"--width=0", "--height=300"});
    quarn::test::LogCapture log;
    kernel::Graphics graphics;
    ASSERT_TRUE(graphics.initImpl(m_kernel));
    ASSERT_NE(X11OpenGLDisplay::getLiveDisplay(), nullptr);
    EXPECT_TRUE(quarn::graphics::Display::isDisplayOpen());
    EXPECT_EQ(quarn::graphics::Display::instance().width(), 640u);
    EXPECT_EQ(quarn::graphics::Display::instance().height(), 300u);
    EXPECT_TRUE(log.contains("Overriding display mode"));
    // The window is active while it holds the focus, also where no window
    // manager hands the focus out (the test server).
    XSetInputFocus(xDisplay(), window(), RevertToParent, CurrentTime);
    // Xlib queues requests on the client side. XSync waits until the server has handled the focus
    // change, without which the query below could still see the old focus. False keeps the pending
    // events in the queue.
    XSync(xDisplay(), False);
    EXPECT_TRUE(kernel::SleepOnFocusLostHook::isWindowActive());
    // With the focus set to None no window holds it, so the hook must report the game as inactive.
    XSetInputFocus(xDisplay(), None, RevertToParent, CurrentTime);
    XSync(xDisplay(), False);
    EXPECT_FALSE(kernel::SleepOnFocusLostHook::isWindowActive());

    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Reads just the first two items of the property, which by the window manager convention are
    // the icon's width and height; the pixels follow them.
    ASSERT_EQ(XGetWindowProperty(xDisplay(), window(), XInternAtom(xDisplay(), "_NET_WM_ICON", False), 0, 2,
                                 False, XA_CARDINAL, &type, &format, &count, &remaining, &data),
              Success);
    ASSERT_EQ(count, 2u);
    // Xlib returns 32-bit property items as an array of long, even where long has 64 bits, hence
    // the cast. The count was asserted first, so the element exists.
    EXPECT_EQ(reinterpret_cast<unsigned long*>(data)[0], 48u);
    XFree(data);

    // The check of the driver requirements is not repeated.
    EXPECT_TRUE(kernel::checkDisplayRequirements(quarn::graphics::Display::instance()));
    graphics.shutdownImpl(m_kernel);
    // After Graphics the display is checked for being closed; MiniGraphics in the next test must
    // remove the display object itself.
    EXPECT_FALSE(quarn::graphics::Display::isDisplayOpen());
}

TEST_F(X11ComponentTest, MiniGraphicsOpensASmallTitledWindowAndDestroysIt)
{
    parse({});
    // Set after parsing and before initImpl(), which takes the title from the registry.
    Settings::registryMutable().setValue("game.title", "Pebblewick");
    kernel::MiniGraphics mini;
    mini.setWindowSize(320, 200);
    ASSERT_TRUE(mini.initImpl(m_kernel));
    EXPECT_EQ(quarn::graphics::Display::instance().width(), 320u);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(xDisplay(), window(), &name));
    // The component appends the build number to the title from the registry.
    EXPECT_EQ(std::string(name), "Pebblewick   (Build #1414)");
    // The name was allocated by Xlib and has to go back through XFree.
    XFree(name);
    mini.shutdownImpl(m_kernel);
    EXPECT_FALSE(quarn::graphics::Display::displayCreated());
}

} // namespace
