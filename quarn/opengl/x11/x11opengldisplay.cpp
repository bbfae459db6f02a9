#include "quarn/opengl/x11/x11opengldisplay.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "quarn/core/logger.h"
#include "quarn/core/system/posix/xerrortrap.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/input/x11/padinputmanager.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/openglexception.h"
#include "quarn/opengl/x11/displaymodeservice.h"
#include "quarn/opengl/x11/glxsurface.h"
#include "quarn/opengl/x11/xrandrmodeservice.h"

namespace quarn::opengl::x11 {

using quarn::graphics::Channel;
using quarn::graphics::DisplayMode;
using quarn::graphics::PixelFormat;
using quarn::posix::XErrorTrap;

namespace {

X11OpenGLDisplay* s_liveDisplay = nullptr;

// The display's window after another program destroyed it, until a new one
// opens.
::Window s_goneWindow = None;
int s_glxErrorBase = -1;
XErrorHandler s_nextErrorHandler = nullptr;

// A window destroyed by another program (xdotool, xkill, a window manager)
// answers whatever was asked of it before its end was read with one of
// these; any other error goes on to the handler before, Xlib's own.
bool isGoneWindowError(const XErrorEvent& error)
{
    if (error.error_code == BadWindow || error.error_code == BadDrawable)
        return true;
    // The GLX protocol's errors for a drawable, window, current window and
    // current drawable that are no more.
    const int glx = s_glxErrorBase >= 0 ? error.error_code - s_glxErrorBase : -1;
    return glx == 2 || glx == 5 || glx == 11 || glx == 12;
}

int handleXError(::Display* display, XErrorEvent* error)
{
    X11OpenGLDisplay* live = X11OpenGLDisplay::getLiveDisplay();
    const ::Window window = live ? reinterpret_cast<::Window>(live->getWindowHandle()) : None;
    const bool gone = error->resourceid != None && (error->resourceid == window || error->resourceid == s_goneWindow);
    if (gone && isGoneWindowError(*error)) {
        QUARN_LOG(LOG_DEBUG) << "X error " << int(error->error_code) << " about the game's window, which is gone"
                             << std::endl;
        return 0;
    }
    return s_nextErrorHandler ? s_nextErrorHandler(display, error) : 0;
}

void installErrorHandler(::Display* display)
{
    if (s_glxErrorBase < 0) {
        int eventBase = 0;
        if (!glXQueryExtension(display, &s_glxErrorBase, &eventBase))
            s_glxErrorBase = -1;
    }
    const XErrorHandler current = XSetErrorHandler(&handleXError);
    if (current != &handleXError)
        s_nextErrorHandler = current;
}

FramebufferRequest makeFramebufferRequest(const DisplayMode& mode)
{
    const PixelFormat& format = mode.pixelFormat;
    FramebufferRequest request;
    request.redBits = static_cast<int>(format.getChannelBits(Channel::RED));
    request.greenBits = static_cast<int>(format.getChannelBits(Channel::GREEN));
    request.blueBits = static_cast<int>(format.getChannelBits(Channel::BLUE));
    request.alphaBits = static_cast<int>(format.getChannelBits(Channel::ALPHA));
    request.depthBits = mode.depthBits;
    request.stencilBits = mode.stencilBits;
    request.samples = mode.multisampleSamples;
    return request;
}

// A full-screen mode needs a switch when the desktop differs in size, pixel
// format or a requested rate.
bool needsModeSwitch(const DisplayMode& requested, const DisplayMode& desktop)
{
    return requested.width != desktop.width || requested.height != desktop.height ||
           requested.pixelFormat != desktop.pixelFormat ||
           (requested.frequency > 0 && requested.frequency != desktop.frequency);
}

// A request about the window to whichever window manager listens on the root.
void askWindowManager(::Display* display, ::Window window, const char* message, long first, long second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

void sendFullscreenState(::Display* display, ::Window window)
{
    // 1: add the state.
    askWindowManager(display, window, "_NET_WM_STATE", 1,
                     static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)));
}

// What a window manager does for a window the player brings up: it is made
// the active window and gets the keyboard. Without a window manager only the
// focus request does anything; a server that refuses it changes nothing.
void takeFocus(::Display* display, ::Window window)
{
    // 1: asked by the application.
    askWindowManager(display, window, "_NET_ACTIVE_WINDOW", 1, CurrentTime);
    XErrorTrap trap(display);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    trap.sync();
}

// Whether the pointer is in the window or in a window inside it: a window
// manager may have put the window into a frame of its own, which is the
// root's child under the pointer then. Each step down asks about a window
// that its program may destroy meanwhile.
bool pointerIsIn(::Display* display, ::Window root, ::Window window)
{
    XErrorTrap trap(display);
    ::Window under = root;
    for (;;) {
        ::Window pointerRoot = None;
        ::Window child = None;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int buttons = 0;
        if (!XQueryPointer(display, under, &pointerRoot, &child, &rootX, &rootY, &x, &y, &buttons) ||
            child == None)
            return false;
        if (child == window)
            return true;
        under = child;
    }
}

} // namespace

X11OpenGLDisplay::X11OpenGLDisplay()
{
    s_liveDisplay = this;
}

X11OpenGLDisplay::~X11OpenGLDisplay()
{
    try {
        close();
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << e.what() << std::endl;
    }
    m_surface.reset();
    if (s_liveDisplay == this)
        s_liveDisplay = nullptr;
}

X11OpenGLDisplay* X11OpenGLDisplay::getLiveDisplay()
{
    return s_liveDisplay;
}

void X11OpenGLDisplay::close()
{
    if (!m_surface)
        return;
    const bool wasFullscreen = m_fullscreen;
    OpenGLDisplay::close();
    // Destroying the context takes every OpenGL object with it; the
    // listeners were told the size 0 x 0 before, so nothing refers to them.
    XEvent destroyed{};
    destroyed.xdestroywindow.type = DestroyNotify;
    destroyed.xdestroywindow.display = m_surface->getXDisplay();
    destroyed.xdestroywindow.event = destroyed.xdestroywindow.window = m_surface->getWindow();
    m_surface.reset();
    m_fullscreen = false;
    // The server's own notice would come in a pump that no longer runs:
    // whoever got this window's events learns here that it is gone.
    if (destroyed.xdestroywindow.window && m_eventHandler)
        m_eventHandler(destroyed);
    if (wasFullscreen)
        getModeService().restoreMode();
}

void X11OpenGLDisplay::update()
{
    if (!isOpen())
        return;
    OpenGLDisplay::update();
    if (!GLXSurface::connectionLost())
        m_surface->swapBuffers();
    pumpEvents();
    if (m_surface && GLXSurface::connectionLost())
        loseWindow("The connection to the X server was lost");
}

// The window went without the close box: the display closes as after it,
// without asking anything more of the window.
void X11OpenGLDisplay::loseWindow(const char* why)
{
    QUARN_LOG(LOG_WARNING) << why << std::endl;
    s_goneWindow = m_surface->getWindow();
    m_surface->forgetWindow();
    close();
}

void X11OpenGLDisplay::setTitle(const std::string& title)
{
    // Kept for the windows of later modes: a mode change opens a new one.
    m_title = title;
    if (m_surface)
        m_surface->setTitle(title);
}

bool X11OpenGLDisplay::hasInputFocus() const
{
    if (!m_surface || GLXSurface::connectionLost())
        return false;
    ::Display* display = m_surface->getXDisplay();
    const ::Window window = m_surface->getWindow();
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == window)
        return true;
    const ::Window root = DefaultRootWindow(display);
    // The keyboard goes to whichever window the pointer is in.
    if (focus == PointerRoot && pointerIsIn(display, root, window))
        return true;
    // A window manager may keep the focus on a frame of its own and name
    // the active window on the root.
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
    if (active == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool named = false;
    if (XGetWindowProperty(display, root, active, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining,
                           &data) == Success &&
        type == XA_WINDOW && count == 1 && data)
        named = *reinterpret_cast<const unsigned long*>(data) == window;
    if (data)
        XFree(data);
    return named;
}

void X11OpenGLDisplay::setIcon(const quarn::graphics::PixelBuffer* icon)
{
    if (!m_surface)
        return;
    ::Display* display = m_surface->getXDisplay();
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    if (!icon || !icon->created()) {
        XDeleteProperty(display, m_surface->getWindow(), property);
        XFlush(display);
        return;
    }
    // Width, height, then one ARGB value per pixel from the top row, each
    // in a long as the 32-bit property format of Xlib wants.
    const std::uint32_t width = icon->getWidth();
    const std::uint32_t height = icon->getHeight();
    std::vector<unsigned long> data;
    data.reserve(2 + std::size_t(width) * height);
    data.push_back(width);
    data.push_back(height);
    const bool flipped = icon->getFormat().isFlipped();
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t row = flipped ? height - 1 - y : y;
        for (std::uint32_t x = 0; x < width; ++x) {
            const quarn::graphics::PixelBuffer::Pixel p = icon->getPixel(x, row);
            data.push_back((static_cast<unsigned long>(p[3]) << 24) | (static_cast<unsigned long>(p[0]) << 16) |
                           (static_cast<unsigned long>(p[1]) << 8) | p[2]);
        }
    }
    XChangeProperty(display, m_surface->getWindow(), property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    XFlush(display);
}

quarn::input::InputManager* X11OpenGLDisplay::createInputManager()
{
    auto* manager = new quarn::input::x11::X11PadInputManager(getXDisplay(), m_surface ? m_surface->getWindow() : 0);
    // Looked up at each event: the manager may be replaced or gone by then.
    setEventHandler([](const XEvent& event) {
        if (!quarn::input::InputManager::exists())
            return;
        if (auto* x11 = dynamic_cast<quarn::input::x11::X11InputManager*>(&quarn::input::InputManager::instance()))
            x11->handleEvent(event);
    });
    return manager;
}

void X11OpenGLDisplay::setVSync(std::uint8_t vsync)
{
    if (!m_surface || !glXSwapIntervalEXT)
        return;
    int interval = 0;
    if (vsync == 1)
        interval = 1;
    else if (vsync == 2)
        interval = getOpenGLCapabilities().has(OpenGLDisplayCaps::OGL_EXT_SWAP_CONTROL_TEAR) ? -1 : 1;
    glXSwapIntervalEXT(m_surface->getXDisplay(), m_surface->getWindow(), interval);
    m_swapInterval = interval;
    QUARN_LOG(LOG_INFO) << "vsync " << (interval == 0 ? "disabled" : interval < 0 ? "auto" : "enabled")
                        << std::endl;
}

void* X11OpenGLDisplay::getWindowHandle() const
{
    return m_surface ? reinterpret_cast<void*>(m_surface->getWindow()) : nullptr;
}

void X11OpenGLDisplay::setEventHandler(EventHandler handler)
{
    m_eventHandler = std::move(handler);
}

void X11OpenGLDisplay::setModeService(std::shared_ptr<DisplayModeService> service)
{
    m_modeService = std::move(service);
}

DisplayModeService& X11OpenGLDisplay::getModeService()
{
    if (!m_modeService) {
        ::Display* display = XOpenDisplay(nullptr);
        if (!display)
            QUARN_THROW(quarn::core::Exception, "Failed to open X display");
        // The service keeps a connection of its own for the process, as the
        // surfaces do: mode changes must outlive any one window.
        GLXSurface::watchConnection(display);
        m_modeService = std::make_shared<XRandRModeService>(display);
    }
    return *m_modeService;
}

XDisplay* X11OpenGLDisplay::getXDisplay() const
{
    return m_surface ? m_surface->getXDisplay() : nullptr;
}

void X11OpenGLDisplay::openImpl(const DisplayMode& mode)
{
    if (m_surface)
        close();
    SurfaceRequest request;
    request.width = static_cast<int>(mode.width);
    request.height = static_cast<int>(mode.height);
    request.framebuffer = makeFramebufferRequest(mode);
    try {
        if (mode.fullscreen) {
            DisplayModeService& service = getModeService();
            if (needsModeSwitch(mode, service.getCurrentMode()))
                service.setMode(mode);
            m_fullscreen = true;
        }
        m_surface = GLXSurface::openWindow(request, m_title);
        installErrorHandler(m_surface->getXDisplay());
        s_goneWindow = None;
        placeWindow(mode);
        OpenGLDisplay::openImpl(makeActualMode(mode));
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            throw OpenGLException(error, QUARN_FILE, __LINE__, QUARN_FUNCTION);
    } catch (...) {
        m_surface.reset();
        if (m_fullscreen)
            getModeService().restoreMode();
        m_fullscreen = false;
        throw;
    }
    // As the close tells of the window gone, whoever gets this window's
    // events learns here of the new one.
    if (m_eventHandler) {
        XEvent created{};
        created.xcreatewindow.type = CreateNotify;
        created.xcreatewindow.display = m_surface->getXDisplay();
        created.xcreatewindow.parent = DefaultRootWindow(m_surface->getXDisplay());
        created.xcreatewindow.window = m_surface->getWindow();
        created.xcreatewindow.width = static_cast<int>(mode.width);
        created.xcreatewindow.height = static_cast<int>(mode.height);
        m_eventHandler(created);
    }
}

void X11OpenGLDisplay::placeWindow(const DisplayMode& mode)
{
    ::Display* display = m_surface->getXDisplay();
    const ::Window window = m_surface->getWindow();
    const int screen = DefaultScreen(display);
    const auto width = static_cast<int>(mode.width);
    const auto height = static_cast<int>(mode.height);
    if (mode.fullscreen) {
        sendFullscreenState(display, window);
        XMoveResizeWindow(display, window, 0, 0, mode.width, mode.height);
    } else {
        if (!mode.resizable) {
            XSizeHints hints{};
            hints.flags = PMinSize | PMaxSize;
            hints.min_width = hints.max_width = width;
            hints.min_height = hints.max_height = height;
            XSetWMNormalHints(display, window, &hints);
        }
        XMoveWindow(display, window, DisplayWidth(display, screen) / 2 - width / 2,
                    DisplayHeight(display, screen) / 2 - height / 2);
    }
    XRaiseWindow(display, window);
    takeFocus(display, window);
    XSync(display, False);
}

DisplayMode X11OpenGLDisplay::makeActualMode(const DisplayMode& requested) const
{
    const FramebufferAttributes& attributes = m_surface->getFramebuffer();
    PixelFormat format;
    if (attributes.alphaBits > 0)
        format.addChannel(Channel(Channel::ALPHA, static_cast<std::uint32_t>(attributes.alphaBits), Channel::TYPE_UNSIGNED));
    format.addChannel(Channel(Channel::BLUE, static_cast<std::uint32_t>(attributes.blueBits), Channel::TYPE_UNSIGNED));
    format.addChannel(Channel(Channel::GREEN, static_cast<std::uint32_t>(attributes.greenBits), Channel::TYPE_UNSIGNED));
    format.addChannel(Channel(Channel::RED, static_cast<std::uint32_t>(attributes.redBits), Channel::TYPE_UNSIGNED));
    DisplayMode actual(requested.width, requested.height, format, requested.fullscreen, requested.vsync != 0,
                       requested.frequency, static_cast<std::int8_t>(attributes.depthBits),
                       static_cast<std::int8_t>(attributes.stencilBits));
    actual.multisampleSamples = static_cast<std::uint8_t>(attributes.samples);
    return actual;
}

void X11OpenGLDisplay::queryDisplayModes(std::vector<DisplayMode>& modes)
{
    std::vector<DisplayMode> offered;
    getModeService().getModes(offered);
    for (const DisplayMode& mode : offered) {
        if (mode.pixelFormat.getTotalBits() < 15)
            continue;
        bool known = false;
        for (const DisplayMode& listed : modes)
            known = known || listed.equivalent(mode);
        if (!known)
            modes.push_back(mode);
    }
}

void X11OpenGLDisplay::pumpEvents()
{
    // The surface may go while an event is handled (the close box).
    while (m_surface && !GLXSurface::connectionLost() && XPending(m_surface->getXDisplay())) {
        XEvent event;
        XNextEvent(m_surface->getXDisplay(), &event);
        handleEvent(event);
    }
}

void X11OpenGLDisplay::handleEvent(const XEvent& event)
{
    const bool ours = m_surface && event.xany.window == m_surface->getWindow();
    if (ours) {
        switch (event.type) {
        case ConfigureNotify:
            if (isOpen()) {
                // The mode follows the window's size, so that whoever lays
                // out by the display's size (and its listeners) sees it.
                resize(std::uint32_t(event.xconfigure.width), std::uint32_t(event.xconfigure.height));
                setViewport(quarn::graphics::Viewport(0, 0, event.xconfigure.width, event.xconfigure.height));
            }
            return;
        case FocusIn:
        case FocusOut: {
            const bool active = event.type == FocusIn;
            if (active != isActive())
                setActive(active);
            // The input manager follows the focus too.
            break;
        }
        case DestroyNotify:
            // Never the display's own doing: its close forgets the window
            // before it destroys it.
            if (event.xdestroywindow.window == m_surface->getWindow()) {
                loseWindow("The game's window was destroyed by another program");
                return;
            }
            break;
        case ClientMessage:
            if (static_cast<Atom>(event.xclient.data.l[0]) ==
                XInternAtom(m_surface->getXDisplay(), "WM_DELETE_WINDOW", False)) {
                close();
                return;
            }
            break;
        default:
            break;
        }
    }
    if (m_eventHandler)
        m_eventHandler(event);
}

X11OpenGLDisplay* createX11OpenGLDisplay()
{
    auto* display = new X11OpenGLDisplay();
    quarn::graphics::Display::setInstance(display);
    return display;
}

} // namespace quarn::opengl::x11
