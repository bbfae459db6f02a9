#pragma once

#include <memory>
#include <string>

#include "quarn/opengl/x11/framebufferconfig.h"

namespace quarn::opengl::x11 {

struct SurfaceRequest
{
    int width = 320;
    int height = 240;
    FramebufferRequest framebuffer;
    // The context version asked for first; the driver's legacy context when
    // it refuses. The fixed-function drawing needs the compatibility profile.
    int majorVersion = 3;
    int minorVersion = 1;
};

// An X connection with one drawable, a window or an off-screen pbuffer, and
// the OpenGL context that draws into it, current after opening. Everything is
// released by the destructor, also when opening fails half way.
class GLXSurface
{
public:
    static std::unique_ptr<GLXSurface> openWindow(const SurfaceRequest& request,
                                                  const std::string& title = "Quarn Engine OpenGL");
    static std::unique_ptr<GLXSurface> openPbuffer(const SurfaceRequest& request);

    // Xlib ends the process when a connection breaks (the server ended or
    // dropped the client); a watched connection reports it here instead, and
    // Xlib answers nothing more on it. Opening a window watches the surfaces'
    // connection.
    static void watchConnection(XDisplay* display);
    static bool connectionLost();

    ~GLXSurface();
    GLXSurface(const GLXSurface&) = delete;
    GLXSurface& operator=(const GLXSurface&) = delete;

    // Makes the context current (and loads the entry points for it).
    void makeCurrent();
    void swapBuffers();

    // What the chosen frame buffer holds; samples 0 without multisampling.
    const FramebufferAttributes& getFramebuffer() const { return m_framebuffer; }
    // Whether the context is the requested version rather than the legacy one.
    bool hasVersionedContext() const { return m_versioned; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    XDisplay* getXDisplay() const { return m_display; }
    // The X window; 0 for a pbuffer.
    XResource getWindow() const { return m_window; }
    ContextHandle getContext() const { return m_context; }
    // The window is gone already (another program destroyed it, or the
    // connection broke): nothing more is drawn into it or asked of it, and
    // the destructor does not destroy it again. getWindow still names it.
    void forgetWindow() { m_windowGone = true; }
    void setTitle(const std::string& title);

private:
    GLXSurface() = default;

    void connect();
    void createWindow(const std::string& title);
    void createPbuffer();
    void createContext(int majorVersion, int minorVersion);
    bool tryVersionedContext(int majorVersion, int minorVersion);
    void activate(ContextHandle context);

    XDisplay* m_display = nullptr;
    int m_screen = 0;
    FBConfigHandle m_config = nullptr;
    FramebufferAttributes m_framebuffer;
    XResource m_colormap = 0;
    XResource m_window = 0;
    XResource m_pbuffer = 0;
    XResource m_drawable = 0;
    ContextHandle m_context = nullptr;
    bool m_versioned = false;
    bool m_windowGone = false;
    int m_width = 0;
    int m_height = 0;
};

} // namespace quarn::opengl::x11
