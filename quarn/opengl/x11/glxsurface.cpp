#include "quarn/opengl/x11/glxsurface.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <cstring>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/posix/xerrortrap.h"
#include "quarn/opengl/defaultopengllibrary.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/openglexception.h"

namespace quarn::opengl::x11 {

using quarn::posix::XErrorTrap;

namespace {

// The window class of the engine's windows, which window managers and tools
// match on.
char WINDOW_CLASS[] = "QUARNOPENGL";

bool s_connectionLost = false;

void keepRunningWithoutServer(::Display*, void*)
{
    s_connectionLost = true;
}

// Xlib's own handler ends the process before any exit handler of a
// connection is asked; this one leaves that to them. A connection without
// one of ours still ends the process as before.
int reportBrokenConnection(::Display* display)
{
    QUARN_LOG(LOG_WARNING) << "The connection to the X server " << DisplayString(display) << " broke" << std::endl;
    return 0;
}

void loadEntryPoints()
{
    DefaultOpenGLLibrary library;
    initExtensions(library);
}

bool hasGLXExtension(::Display* display, int screen, const char* name)
{
    const char* extensions = glXQueryExtensionsString(display, screen);
    if (!extensions)
        return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name))
        if (at[length] == '\0' || at[length] == ' ')
            return true;
    return false;
}

} // namespace

std::unique_ptr<GLXSurface> GLXSurface::openWindow(const SurfaceRequest& request, const std::string& title)
{
    std::unique_ptr<GLXSurface> surface(new GLXSurface());
    surface->m_width = request.width;
    surface->m_height = request.height;
    surface->connect();
    // A window's program ends as its window closes when the connection
    // breaks, rather than there and then.
    watchConnection(surface->m_display);
    FramebufferChoice choice =
        chooseFramebufferConfig(surface->m_display, surface->m_screen, GLX_WINDOW_BIT, request.framebuffer);
    surface->m_config = choice.config;
    surface->m_framebuffer = choice.attributes;
    surface->createWindow(title);
    surface->createContext(request.majorVersion, request.minorVersion);
    return surface;
}

void GLXSurface::watchConnection(XDisplay* display)
{
    XSetIOErrorHandler(&reportBrokenConnection);
    XSetIOErrorExitHandler(display, &keepRunningWithoutServer, nullptr);
}

bool GLXSurface::connectionLost()
{
    return s_connectionLost;
}

std::unique_ptr<GLXSurface> GLXSurface::openPbuffer(const SurfaceRequest& request)
{
    std::unique_ptr<GLXSurface> surface(new GLXSurface());
    surface->m_width = request.width;
    surface->m_height = request.height;
    surface->connect();
    FramebufferChoice choice =
        chooseFramebufferConfig(surface->m_display, surface->m_screen, GLX_PBUFFER_BIT, request.framebuffer);
    surface->m_config = choice.config;
    surface->m_framebuffer = choice.attributes;
    surface->createPbuffer();
    surface->createContext(request.majorVersion, request.minorVersion);
    return surface;
}

GLXSurface::~GLXSurface()
{
    if (!m_display)
        return;
    if (m_context) {
        if (glXGetCurrentContext() == m_context)
            glXMakeContextCurrent(m_display, None, None, nullptr);
        glXDestroyContext(m_display, m_context);
    }
    if (m_pbuffer)
        glXDestroyPbuffer(m_display, m_pbuffer);
    if (m_window && !m_windowGone)
        XDestroyWindow(m_display, m_window);
    if (m_colormap)
        XFreeColormap(m_display, m_colormap);
    XFlush(m_display);
}

void GLXSurface::connect()
{
    // One connection serves every surface and stays open for the process:
    // closing the last one unloads the OpenGL driver, whose own allocations
    // would then outlive the code that made them.
    static ::Display* s_connection = XOpenDisplay(nullptr);
    if (!s_connection)
        QUARN_THROW(quarn::core::Exception, "Failed to open X display");
    m_display = s_connection;
    m_screen = DefaultScreen(m_display);
}

void GLXSurface::createWindow(const std::string& title)
{
    std::unique_ptr<XVisualInfo, int (*)(void*)> visual(glXGetVisualFromFBConfig(m_display, m_config),
                                                        &XFree);
    if (!visual)
        QUARN_THROW(quarn::core::Exception, "Failed to find an appropriate pixel format");
    ::Window root = RootWindow(m_display, m_screen);
    m_colormap = XCreateColormap(m_display, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = m_colormap;
    attributes.event_mask = StructureNotifyMask | ExposureMask | FocusChangeMask;
    XErrorTrap trap(m_display);
    m_window =
        XCreateWindow(m_display, root, 0, 0, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height),
                      0, visual->depth, InputOutput, visual->visual, CWColormap | CWEventMask, &attributes);
    if (trap.sync() != 0) {
        m_window = 0;
        QUARN_THROW(quarn::core::Exception, "Failed to create window");
    }
    m_drawable = m_window;
    XClassHint classHint{WINDOW_CLASS, WINDOW_CLASS};
    XSetClassHint(m_display, m_window, &classHint);
    setTitle(title);
    Atom deleteWindow = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(m_display, m_window, &deleteWindow, 1);
    XMapWindow(m_display, m_window);
    // Drawing before the window is mapped may land nowhere. Asked without
    // blocking: Xlib's own waits never return once the connection broke.
    XEvent event;
    for (;;) {
        if (XCheckWindowEvent(m_display, m_window, StructureNotifyMask, &event)) {
            if (event.type == MapNotify)
                break;
            continue;
        }
        if (s_connectionLost)
            QUARN_THROW(quarn::core::Exception, "The connection to the X server broke");
        pollfd ready{ConnectionNumber(m_display), POLLIN, 0};
        poll(&ready, 1, 100);
    }
}

void GLXSurface::createPbuffer()
{
    const int attributes[] = {GLX_PBUFFER_WIDTH, m_width, GLX_PBUFFER_HEIGHT, m_height, None};
    XErrorTrap trap(m_display);
    m_pbuffer = glXCreatePbuffer(m_display, m_config, attributes);
    if (trap.sync() != 0 || !m_pbuffer) {
        m_pbuffer = 0;
        QUARN_THROW(quarn::core::Exception, "Failed to create pbuffer");
    }
    m_drawable = m_pbuffer;
}

void GLXSurface::createContext(int majorVersion, int minorVersion)
{
    // The versioned context is asked for through an entry point, which is
    // looked up with a legacy context current.
    m_context = glXCreateNewContext(m_display, m_config, GLX_RGBA_TYPE, nullptr, True);
    if (!m_context)
        QUARN_THROW(quarn::core::Exception, "Failed creating rendering context");
    activate(m_context);
    loadEntryPoints();
    if (glXCreateContextAttribsARB && tryVersionedContext(majorVersion, minorVersion)) {
        loadEntryPoints();
        GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            throw OpenGLException(error, QUARN_FILE, __LINE__, QUARN_FUNCTION);
        return;
    }
    QUARN_LOG(LOG_WARNING) << "Failed to create custom OpenGL context!" << std::endl;
}

bool GLXSurface::tryVersionedContext(int majorVersion, int minorVersion)
{
    int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                        majorVersion,
                        GLX_CONTEXT_MINOR_VERSION_ARB,
                        minorVersion,
                        GLX_CONTEXT_FLAGS_ARB,
                        0,
                        None,
                        None,
                        None};
    if (hasGLXExtension(m_display, m_screen, "GLX_ARB_create_context_profile")) {
        attributes[6] = GLX_CONTEXT_PROFILE_MASK_ARB;
        attributes[7] = GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB;
    }
    ::GLXContext versioned = nullptr;
    {
        XErrorTrap trap(m_display);
        versioned = glXCreateContextAttribsARB(m_display, m_config, nullptr, True, attributes);
        if (trap.sync() != 0 && versioned) {
            glXDestroyContext(m_display, versioned);
            versioned = nullptr;
        }
    }
    if (!versioned)
        return false;
    glXMakeContextCurrent(m_display, None, None, nullptr);
    glXDestroyContext(m_display, m_context);
    m_context = versioned;
    m_versioned = true;
    activate(m_context);
    return true;
}

void GLXSurface::activate(ContextHandle context)
{
    if (!glXMakeContextCurrent(m_display, m_drawable, m_drawable, context))
        QUARN_THROW(quarn::core::Exception, "Failed activating rendering context");
}

void GLXSurface::makeCurrent()
{
    activate(m_context);
    loadEntryPoints();
}

void GLXSurface::swapBuffers()
{
    if (!m_windowGone)
        glXSwapBuffers(m_display, m_drawable);
}

void GLXSurface::setTitle(const std::string& title)
{
    if (m_window && !m_windowGone)
        XStoreName(m_display, m_window, title.c_str());
}

} // namespace quarn::opengl::x11
