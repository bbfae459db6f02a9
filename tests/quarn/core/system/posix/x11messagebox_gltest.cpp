/*
 * A message box is shown on a real X display and answered by a second client, which sends it
 * synthetic mouse and key events. Since asking blocks, the box runs on its own thread while the
 * test thread waits for the window, aims at a button through the box's own layout function and
 * checks the answer from a future. Without a display the interactive test is skipped, and a
 * separate test covers a display that cannot be opened.
 */
#include "quarn/core/system/posix/x11messagebox.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>

namespace quarn::posix::test {
namespace {

using namespace std::chrono_literals;

// A second client on the test's display that finds the box by its title and
// answers it with events sent to its window.
class Answerer
{
public:
    // A null name selects the display from the DISPLAY variable. The pointer stays null if the
    // connection fails, so connected() has to be asked before any other method is used.
    Answerer() : m_display(XOpenDisplay(nullptr)) {}
    ~Answerer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    // The destructor closes the connection, and a copy would close it a second time.
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;

    bool connected() const { return m_display != nullptr; }

    // The mapped top-level window of that title, waited for.
    Window waitForWindow(const std::string& title)
    {
        // 500 attempts with pauses of 10 ms give the box about five seconds to appear, after which
        // 0 stands for no window.
        for (int attempt = 0; attempt < 500; ++attempt) {
            if (Window found = findMapped(title))
                return found;
            std::this_thread::sleep_for(10ms);
        }
        return 0;
    }

    void size(Window window, int& width, int& height)
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, window, &attributes);
        width = attributes.width;
        height = attributes.height;
    }

    // The coordinates are relative to the window. Press and release are both sent, each with the
    // event mask that matches its type.
    void click(Window window, int x, int y)
    {
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.display = m_display;
            event.xbutton.window = window;
            event.xbutton.root = DefaultRootWindow(m_display);
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.button = Button1;
            event.xbutton.same_screen = True;
            XSendEvent(m_display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }
        // Xlib buffers requests. Without the flush the events could stay in this client while the
        // test waits for an answer.
        XFlush(m_display);
    }

    void key(Window window, KeySym symbol)
    {
        XEvent event{};
        event.xkey.type = KeyPress;
        event.xkey.display = m_display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(m_display);
        // Key events carry a keycode and not a symbol, so the symbol is translated with this
        // display's keyboard mapping. The zeroed state field means no modifier is held.
        event.xkey.keycode = XKeysymToKeycode(m_display, symbol);
        event.xkey.same_screen = True;
        XSendEvent(m_display, window, False, KeyPressMask, &event);
        XFlush(m_display);
    }

private:
    // Looks only at direct children of the root window and returns 0 if the query fails or nothing
    // matches.
    Window findMapped(const std::string& title)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(m_display, children[i], &name) && name) {
                // The title alone is not enough: a window that is created but not yet viewable is
                // passed over, and the caller tries again.
                if (title == name && XGetWindowAttributes(m_display, children[i], &attributes) &&
                    attributes.map_state == IsViewable)
                    found = children[i];
                // The name belongs to the caller for every window examined, whether it matched or
                // not.
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    Display* m_display;
};

TEST(X11MessageBoxTest, ButtonsAndKeysAnswer)
{
    Answerer answerer;
    if (!answerer.connected())
        GTEST_SKIP() << "no display";

    enum Action { CLICK_FIRST, CLICK_SECOND, CLICK_BESIDE_THEN_FIRST, RETURN, ESCAPE };
    const struct
    {
        X11MessageBox::Buttons buttons;
        Action action;
        bool answer;
    } cases[] = {
        {X11MessageBox::BUTTONS_OK_CANCEL, CLICK_FIRST, true},
        {X11MessageBox::BUTTONS_OK_CANCEL, CLICK_SECOND, false},
        {X11MessageBox::BUTTONS_YES_NO, CLICK_FIRST, true},
        {X11MessageBox::BUTTONS_YES_NO, CLICK_SECOND, false},
        {X11MessageBox::BUTTONS_OK_CANCEL, CLICK_BESIDE_THEN_FIRST, true},
        {X11MessageBox::BUTTONS_OK_CANCEL, RETURN, true},
        {X11MessageBox::BUTTONS_YES_NO, ESCAPE, false},
        {X11MessageBox::BUTTONS_OK, ESCAPE, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        // A title of its own for each case keeps the search from finding the previous case's
        // window if that is still closing.
        const std::string title = "Question " + std::to_string(++number);
        SCOPED_TRACE(title);
        const X11MessageBox box(title, "Failed to load player profile.\nCreating a new profile.", c.buttons);
        // The async policy forces a separate thread; a deferred call would run only in get(), and
        // no window would ever show. The future is declared after the box, so its destructor waits
        // for the thread while the box still exists.
        std::future<std::optional<bool>> answer = std::async(std::launch::async, [&box] { return box.ask(); });
        const Window window = answerer.waitForWindow(title);
        ASSERT_NE(window, 0u) << "the box shows";
        int width = 0;
        int height = 0;
        answerer.size(window, width, height);
        const int count = int(box.buttonLabels().size());
        // Aims at the middle of a button: one at x 40 that is 80 wide is clicked at x 80.
        const auto centre = [&](int index) {
            const X11MessageBox::Rect r = X11MessageBox::buttonRect(width, height, count, index);
            return std::pair<int, int>(r.x + r.width / 2, r.y + r.height / 2);
        };
        switch (c.action) {
        case CLICK_FIRST:
            answerer.click(window, centre(0).first, centre(0).second);
            break;
        case CLICK_SECOND:
            answerer.click(window, centre(1).first, centre(1).second);
            break;
        case CLICK_BESIDE_THEN_FIRST:
            answerer.click(window, 2, 2);
            // The timeout proves that the box is still waiting, so the answer checked later comes
            // from the second click.
            ASSERT_EQ(answer.wait_for(200ms), std::future_status::timeout) << "a click beside the buttons answers nothing";
            answerer.click(window, centre(0).first, centre(0).second);
            break;
        case RETURN:
            answerer.key(window, XK_Return);
            break;
        case ESCAPE:
            answerer.key(window, XK_Escape);
            break;
        }
        ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
        EXPECT_EQ(answer.get(), std::optional<bool>(c.answer));
    }
}

TEST(X11MessageBoxTest, NoDisplayNoBox)
{
    const X11MessageBox box("Question", "Rebuild?", X11MessageBox::BUTTONS_OK_CANCEL);
    // A failed connection gives no answer at all, which is distinct from the false of a refused
    // question.
    EXPECT_EQ(box.ask(":4711"), std::nullopt);
}

} // namespace
} // namespace quarn::posix::test
