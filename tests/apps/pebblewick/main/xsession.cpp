/*
 * Runs a private Xvfb server as a child process and plays on it as an ordinary X client. The
 * constructor spawns the server, learns its display number through a pipe and connects to it.
 * Input calls end in sync(), so the server has handled each one when it returns, though the game
 * may not have. A test finds a window, focuses it, sends input and judges the result with
 * capture() and changedShare(), polling through waitUntil(). The connection is closed before the
 * server is stopped, in the destructor as in stopServer().
 */
#include "tests/apps/pebblewick/main/xsession.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace quarn::test {

namespace {

// Reads the display number Xvfb writes once it accepts clients.
std::string readDisplayNumber(int fd)
{
    // End of file or an error ends the loop just as the newline does, so a server that dies early
    // gives what came so far, possibly nothing, instead of a hang.
    std::string number;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return number;
}

std::string windowTitle(Display* display, Window window)
{
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name)
        title = name;
    if (name)
        XFree(name);
    return title;
}

} // namespace

XSession::XSession(int width, int height)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    // The child inherits the write end under the same number, so that number goes on its command
    // line. For 800 by 600 the screen argument is 800x600x24.
    std::string fd = std::to_string(pipeFds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* args[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                          "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end: while it is open, the read below would never see end
    // of file if Xvfb died.
    close(pipeFds[1]);
    if (failed) {
        close(pipeFds[0]);
        throw std::runtime_error("could not start Xvfb");
    }
    m_serverPid = pid;
    m_name = ":" + readDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    m_display = XOpenDisplay(m_name.c_str());
    if (!m_display)
        throw std::runtime_error("could not open the display " + m_name);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest");
}

XSession::~XSession()
{
    if (m_display)
        XCloseDisplay(m_display);
    if (m_serverPid > 0) {
        kill(m_serverPid, SIGTERM);
        waitpid(m_serverPid, nullptr, 0);
    }
}

void XSession::sync() const
{
    XSync(m_display, False);
}

Window XSession::findWindow(const std::string& title) const
{
    Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(m_display, root, &root, &parent, &children, &count))
        return 0;
    // XQueryTree lists the children from the bottom of the stack to the top, so of two matching
    // windows the lower one is returned.
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (windowTitle(m_display, children[i]).find(title) != std::string::npos)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

Window XSession::waitForWindow(const std::string& title, std::chrono::seconds timeout) const
{
    Window window = 0;
    // The lambda stores each result in window, so after a timeout it holds the 0 of the last try.
    waitUntil([&] { return (window = findWindow(title)) != 0; }, timeout);
    return window;
}

void XSession::focus(Window window)
{
    XRaiseWindow(m_display, window);
    // The server refuses the focus to a window that is not viewable, so wait for the window first.
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    sync();
}

void XSession::moveTo(Window window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest takes root coordinates: with the window's corner at (100, 50), the point (10, 20)
    // becomes (110, 70). The -1 keeps the screen the pointer is on.
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(m_display, -1, rootX, rootY, CurrentTime);
    sync();
}

void XSession::moveBy(int dx, int dy)
{
    XTestFakeRelativeMotionEvent(m_display, dx, dy, CurrentTime);
    sync();
}

void XSession::buttonDown(int button)
{
    XTestFakeButtonEvent(m_display, unsigned(button), True, CurrentTime);
    sync();
}

void XSession::buttonUp(int button)
{
    XTestFakeButtonEvent(m_display, unsigned(button), False, CurrentTime);
    sync();
}

void XSession::click(Window window, int x, int y)
{
    moveTo(window, x, y);
    // The pauses give the game time to take in the pointer's new place, and keep the button down
    // long enough for a client that polls its input.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    buttonDown();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    buttonUp();
}

void XSession::key(const std::string& name, std::chrono::milliseconds held)
{
    keyDown(name);
    std::this_thread::sleep_for(held);
    keyUp(name);
}

void XSession::keyDown(const std::string& name)
{
    XTestFakeKeyEvent(m_display, keyCode(name), True, CurrentTime);
    sync();
}

void XSession::keyUp(const std::string& name)
{
    XTestFakeKeyEvent(m_display, keyCode(name), False, CurrentTime);
    sync();
}

KeyCode XSession::keyCode(const std::string& name) const
{
    KeySym symbol = XStringToKeysym(name.c_str());
    // A key code stands for a physical key without modifiers: "W" gives the same key as "w", and
    // no Shift is pressed. The check below covers both a name X does not know and a symbol the
    // keyboard lacks.
    KeyCode code = XKeysymToKeycode(m_display, symbol);
    if (symbol == NoSymbol || code == 0)
        throw std::runtime_error("no key named " + name);
    return code;
}

void XSession::requestClose(Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // Format 32 makes Xlib read the data as longs, whatever their size. The message only asks: the
    // program itself decides whether to close.
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    sync();
}

void XSession::destroyWindow(Window window)
{
    XDestroyWindow(m_display, window);
    sync();
}

void XSession::killClient(Window window)
{
    XKillClient(m_display, window);
    sync();
}

void XSession::stopServer()
{
    // The connection goes first, because Xlib by default ends the whole process when it finds its
    // server gone. The resets below leave the destructor nothing to close or kill a second time.
    if (m_display)
        XCloseDisplay(m_display);
    m_display = nullptr;
    if (m_serverPid > 0) {
        kill(m_serverPid, SIGTERM);
        waitpid(m_serverPid, nullptr, 0);
    }
    m_serverPid = -1;
}

XSession::Picture XSession::capture(Window window) const
{
    XWindowAttributes attributes;
    Picture picture;
    // A failed query or grab returns the empty picture, which changedShare() counts as wholly
    // changed.
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return picture;
    // The root's contents at the window's place: what is on the screen.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    // The rectangle must lie wholly on the screen, or XGetImage fails. Windows stacked above this
    // one show in the picture.
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column)
            picture.pixels[std::size_t(row) * picture.width + column] =
                std::uint32_t(XGetPixel(image, column, row) & 0xffffff);
    XDestroyImage(image);
    return picture;
}

void XSession::savePng(const Picture& picture, const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns nonzero.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t pixel = picture.at(x, y);
            row[std::size_t(x) * 3] = png_byte(pixel >> 16);
            row[std::size_t(x) * 3 + 1] = png_byte(pixel >> 8);
            row[std::size_t(x) * 3 + 2] = png_byte(pixel);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

double changedShare(const XSession::Picture& a, const XSession::Picture& b, int x0, int y0, int x1, int y1)
{
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return 1.0;
    long changed = 0, total = 0;
    // The rectangle excludes x1 and y1 and must lie inside the picture, as at() checks no bounds.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            std::uint32_t p = a.at(x, y), q = b.at(x, y);
            int difference = 0;
            // The widest channel gap decides: 0x20 against 0x38 is 24 and still counts as equal,
            // while 0x39 makes 25 and counts as changed.
            for (int shift = 0; shift < 24; shift += 8)
                difference = std::max(difference, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
            changed += difference > 24;
            ++total;
        }
    }
    return total ? double(changed) / double(total) : 0.0;
}

bool waitUntil(const std::function<bool()>& test, std::chrono::milliseconds timeout, std::chrono::milliseconds step)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    // The test runs before the clock is read, so even a zero timeout calls it once. With 250 ms
    // and a step of 100, a quick test runs at about 0, 100, 200 and 300 ms: the wait can pass its
    // limit by a step.
    while (!test()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

} // namespace quarn::test
