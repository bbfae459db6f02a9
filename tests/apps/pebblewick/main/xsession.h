#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarn::test {

// A virtual X server of the test's own, so that nothing another test opens
// can take the pointer or the focus, and the X client that plays on it as a
// player would: through XTest, which goes the way of a real device's events
// through the server, with the game's window focused.
class XSession
{
public:
    XSession(int width, int height);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // ":N" for DISPLAY.
    const std::string& displayName() const { return m_name; }

    // The first mapped top-level window whose title contains the text; 0
    // when there is none yet. Only the game's windows are on this server.
    Window findWindow(const std::string& title = "") const;
    Window waitForWindow(const std::string& title, std::chrono::seconds timeout) const;

    // What a window manager does when a window is clicked.
    void focus(Window window);
    // Pointer positions are in the window's own pixels.
    void moveTo(Window window, int x, int y);
    // By screen pixels from where the pointer is, as a mouse moves it.
    void moveBy(int dx, int dy);
    void click(Window window, int x, int y);
    void buttonDown(int button = 1);
    void buttonUp(int button = 1);
    // A key by its X name ("Escape", "w", "Return"), held for the time given.
    void key(const std::string& name, std::chrono::milliseconds held = std::chrono::milliseconds(80));
    // A key held from keyDown until keyUp, for as long as its effect takes.
    void keyDown(const std::string& name);
    void keyUp(const std::string& name);
    // What a window manager sends when the player closes the window.
    void requestClose(Window window);
    // Another program destroys the window, as xdotool windowclose does.
    void destroyWindow(Window window);
    // The server drops the window's program, as xkill does.
    void killClient(Window window);
    // The server ends; the session asks nothing more of it.
    void stopServer();

    struct Picture
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels; // 0xRRGGBB, row by row from the top
        std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    };
    Picture capture(Window window) const;
    static void savePng(const Picture& picture, const std::string& path);

private:
    void sync() const;
    KeyCode keyCode(const std::string& name) const;

    int m_serverPid = -1;
    std::string m_name;
    Display* m_display = nullptr;
};

// The share of pixels that differ by more than a small tolerance between two
// pictures of one size, inside a rectangle.
double changedShare(const XSession::Picture& a, const XSession::Picture& b, int x0, int y0, int x1, int y1);

// Calls the test until it holds or the time runs out; true when it held.
bool waitUntil(const std::function<bool()>& test, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step = std::chrono::milliseconds(100));

} // namespace quarn::test
