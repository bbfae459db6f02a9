#pragma once

#include <functional>
#include <memory>
#include <string>

#include "quarn/opengl/opengldisplay.h"
#include "quarn/opengl/x11/glxtypes.h"

union _XEvent;

namespace quarn::opengl::x11 {

class DisplayModeService;
class GLXSurface;

// The display the game runs on under X11: a top-level window with its GLX
// context, full-screen mode changes through a mode service, vsync, the buffer
// swap and the event pump. At most one exists at a time.
class X11OpenGLDisplay : public OpenGLDisplay
{
public:
    // Gets every X event the display does not handle itself; the input
    // manager installs one.
    using EventHandler = std::function<void(const ::_XEvent&)>;

    static constexpr const char* WINDOW_TITLE = "Quarn Engine OpenGL";

    X11OpenGLDisplay();
    ~X11OpenGLDisplay() override;

    void close() override;
    // While open: the frame timing, the buffer swap, then every pending event.
    void update() override;
    // Also the title of the windows that later modes open.
    void setTitle(const std::string& title) override;
    // The window manager's icon of the window (_NET_WM_ICON); null removes it.
    void setIcon(const quarn::graphics::PixelBuffer* icon) override;
    // 0 off, 1 on, 2 adaptive where the driver tears late frames, else on.
    void setVSync(std::uint8_t vsync) override;
    // The X window id; null while closed.
    void* getWindowHandle() const override;
    // Keyboard and mouse of this window, console pads and joysticks; the
    // events the display does not keep to itself go to whichever X11 input
    // manager is the singleton when they arrive.
    quarn::input::InputManager* createInputManager() override;

    // Takes the events the pump does not handle; an empty one drops them.
    // The handler is kept and called until the display is deleted: the close
    // of a display deleted while open still tells it of the window's end, so
    // whatever it refers to must outlive the display or be let go first.
    void setEventHandler(EventHandler handler);
    // Replaces the XRandR service (before opening); tests give a fake.
    void setModeService(std::shared_ptr<DisplayModeService> service);
    DisplayModeService& getModeService();

    // The swap interval the last setVSync chose; 0 before.
    int getSwapInterval() const { return m_swapInterval; }
    XDisplay* getXDisplay() const;
    // Handles one event as the pump would; for the input manager's own pumps.
    void handleEvent(const ::_XEvent& event);

    // The window holds the X input focus (or the window manager names it the
    // active one); with the focus at the pointer's window, the pointer is in
    // it or in a window inside it. False while closed. Asks the server.
    bool hasInputFocus() const;

    // The live display, or null.
    static X11OpenGLDisplay* getLiveDisplay();

protected:
    void openImpl(const quarn::graphics::DisplayMode& mode) override;
    // The screen's modes of 15 bits per pixel and more, each once.
    void queryDisplayModes(std::vector<quarn::graphics::DisplayMode>& modes) override;

private:
    void placeWindow(const quarn::graphics::DisplayMode& mode);
    quarn::graphics::DisplayMode makeActualMode(const quarn::graphics::DisplayMode& requested) const;
    void pumpEvents();
    void loseWindow(const char* why);

    std::unique_ptr<GLXSurface> m_surface;
    std::shared_ptr<DisplayModeService> m_modeService;
    EventHandler m_eventHandler;
    std::string m_title = WINDOW_TITLE;
    bool m_fullscreen = false;
    int m_swapInterval = 0;
};

// Makes an X11 OpenGL display and installs it as the display singleton.
X11OpenGLDisplay* createX11OpenGLDisplay();

} // namespace quarn::opengl::x11
