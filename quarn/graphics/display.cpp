/*
 * Runs the life of the rendering device: the one process-wide instance, its opening and closing,
 * and the news it passes to listeners. Opening goes through openImpl, then tells the listeners the
 * size, then stores the whole mode; closing sends the size 0 by 0 and drops what depends on the
 * device. Changing the mode of an open display puts an opening between unloading and restoring
 * resources. Listeners sit in a list with holes, so one may leave while the others are being told.
 */
#include "quarn/graphics/display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>
#include <unordered_map>

#include "quarn/assets/resource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/core/assert.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/graphics/drawingmatrices.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/math/matrix.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/derivedtype.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/reflect/value.h"

namespace quarn::graphics {

namespace {

constexpr const char* NULL_DISPLAY_NAME = "quarn::graphics::NullDisplay";

// Process-wide state: the singleton, the exit-handler flag, the time of the
// previous update and the capability-log flag.
Display* s_instance = nullptr;
// The display being deleted: objects it frees while it goes (through its
// state cache or its listeners) must still take their leave of it, though
// it is no longer the singleton.
Display* s_dying = nullptr;
bool s_exitHandlerInstalled = false;
bool s_updateTimeKnown = false;
double s_previousUpdateTime = 0.0;
bool s_capabilitiesLogged = false;

// Keeps the outer value because deleting one display may lead to deleting another; each level puts
// back what it found. Null is accepted, as delete then does nothing.
void deleteDisplay(Display* display)
{
    Display* outer = s_dying;
    s_dying = display;
    try {
        delete display;
    } catch (...) {
        s_dying = outer;
        throw;
    }
    s_dying = outer;
}

// Closes and deletes the singleton at exit; lets no exception out. The
// display is deleted also when its close failed.
void exitHandler()
{
    Display* display = s_instance;
    if (!display)
        return;
    try {
        // Called while the object is still whole, so an override in the back end runs; the base
        // destructor reaches only closeBase.
        display->close();
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << e.what() << std::endl;
    } catch (...) {
    }
    // Cleared before the delete, so nothing finds a half-destroyed display as the singleton.
    // forgetListener still reaches it through s_dying.
    s_instance = nullptr;
    try {
        deleteDisplay(display);
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << e.what() << std::endl;
    } catch (...) {
    }
}

} // namespace

struct Display::State
{
    explicit State(Display& display) : renderStateCache(display) {}

    Viewport viewport;
    DisplayMode mode;
    std::unique_ptr<DisplayCaps> caps;
    std::vector<DisplayMode> modes;
    RenderStateCache renderStateCache;
    // Registration order, with null holes where listeners left: every
    // display buffer registers, so adding and removing must not walk the
    // list. Holes are squeezed out when they outnumber the listeners, but
    // never while the listeners are being told (that would shift indices
    // under the loop).
    std::vector<DisplayListener*> listeners;
    // The index of each registered listener in the list. Its size is the number of live listeners,
    // and together with holes it adds up to the length of the list.
    std::unordered_map<DisplayListener*, std::size_t> slotOf;
    std::size_t holes = 0;
    // A count and not a flag, because a listener may start another pass, for example by calling
    // resize while it is told of an activation.
    int notifying = 0;

    void compact();
    RenderTargetRefPtr frameBuffer;
    DisplayStatistics statistics;
    bool active = true;
    const std::thread::id thread = std::this_thread::get_id();
};

// Slides the live entries down in one pass and keeps their order: from [A, null, B, null], A stays
// at 0, B moves to 1 and the list shrinks to 2. Writing in place works because kept never runs
// ahead of the entry being read.
void Display::State::compact()
{
    if (holes == 0 || notifying != 0)
        return;
    std::size_t kept = 0;
    for (DisplayListener* listener : listeners) {
        if (!listener)
            continue;
        slotOf[listener] = kept;
        listeners[kept++] = listener;
    }
    listeners.resize(kept);
    holes = 0;
}

namespace {

// Counts a notification pass so removals during it leave holes in place.
class NotifyingScope
{
public:
    explicit NotifyingScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~NotifyingScope() { --m_depth; }
    NotifyingScope(const NotifyingScope&) = delete;
    NotifyingScope& operator=(const NotifyingScope&) = delete;

private:
    int& m_depth;
};

} // namespace

// m_api starts as OpenGL, so a back end for another API has to set its own value.
Display::Display() : m_api(API_OPENGL), m_state(std::make_unique<State>(*this)) {}

Display::~Display()
{
    // Within a destructor virtual calls reach only this class's versions, so closeBase runs the
    // base isOpen, setViewport and resize here.
    closeBase();
    // Follows the close, so listeners of a display still open hear of the size 0 by 0 before they
    // hear removed.
    dropListeners();
    m_state->frameBuffer = nullptr;
    m_state->caps.reset();
}

void Display::close()
{
    closeBase();
}

void Display::dropListeners()
{
    // From a copy: a listener may remove itself when told.
    std::vector<DisplayListener*> listeners;
    // The swap also empties the registered list, so a lookup made by a listener finds no entry and
    // the vector being walked stays untouched.
    listeners.swap(m_state->listeners);
    m_state->slotOf.clear();
    m_state->holes = 0;
    for (DisplayListener* listener : listeners)
        if (listener)
            listener->removed();
}

void Display::closeBase()
{
    // Lets the destructor run this again after close: the mode reset at the end makes isOpen
    // false, and the second run stops here.
    if (!isOpen())
        return;
    QUARN_LOG(LOG_INFO) << "Closing display" << std::endl;
    setViewport(Viewport(0, 0, 0, 0));
    // The listeners hear of the zero size while the frame buffer and the capabilities still exist;
    // those are dropped afterwards.
    resize(0, 0);
    m_state->renderStateCache.invalidate();
    m_state->frameBuffer = nullptr;
    m_state->caps.reset();
    m_state->mode = DisplayMode();
}

bool Display::isOpen() const
{
    const DisplayMode& mode = m_state->mode;
    return mode.width != 0 && mode.height != 0 && mode.pixelFormat.isValid();
}

void Display::update()
{
    const double now = quarn::system::Platform::instance().time();
    // The first update has no earlier time to measure from, so it publishes a rate of 0. Later an
    // elapsed time of 0.02 gives 50. The times are process-wide, so measuring goes on when the
    // singleton is replaced.
    if (!s_updateTimeKnown) {
        s_previousUpdateTime = now;
        s_updateTimeKnown = true;
    }
    const double elapsed = now - s_previousUpdateTime;
    s_previousUpdateTime = now;
    // Two updates within the clock's resolution give no finite rate.
    const float rate = elapsed > 0.0 ? static_cast<float>(1.0 / elapsed) : 0.0f;
    m_state->statistics.publishFrameRate(rate);
}

namespace {

// A matrix uniform whose value is one matrix of the drawing context of the
// current draw; its stored identity is only seen without a context.
template <const quarn::math::Matrix* DrawingMatrices::*Member>
class DrawingMatrixUniform : public uniforms::MatrixUniform
{
public:
    explicit DrawingMatrixUniform(const char* name) : MatrixUniform(quarn::math::Matrix::IDENTITY, name)
    {
        // The value comes from the context of each draw, so it must not be treated as fixed.
        m_perObject = true;
        m_fixed = false;
    }

    const void* getValue(const void* context) const override
    {
        // The context must point to a DrawingMatrices, which the cast cannot check. The pointer
        // returned belongs to that context and lasts no longer than its matrix. A missing context
        // or matrix falls back to the stored identity.
        const auto* matrices = static_cast<const DrawingMatrices*>(context);
        if (matrices && matrices->*Member)
            return matrices->*Member;
        return m_value;
    }
};

using ProjectionMatrixUniform = DrawingMatrixUniform<&DrawingMatrices::projectionMatrix>;
using ViewMatrixUniform = DrawingMatrixUniform<&DrawingMatrices::viewMatrix>;
using ModelViewMatrixUniform = DrawingMatrixUniform<&DrawingMatrices::modelViewMatrix>;
using ModelViewProjectionMatrixUniform = DrawingMatrixUniform<&DrawingMatrices::modelViewProjectionMatrix>;

} // namespace

Uniform* Display::createMatrixUniform(std::uint32_t kind)
{
    switch (kind) {
    case MATRIX_PROJECTION:
        return new ProjectionMatrixUniform("projectionMatrix");
    case MATRIX_VIEW:
        return new ViewMatrixUniform("viewMatrix");
    case MATRIX_MODELVIEW:
        return new ModelViewMatrixUniform("modelViewMatrix");
    case MATRIX_MODELVIEW_PROJECTION:
        return new ModelViewProjectionMatrixUniform("modelViewProjectionMatrix");
    default:
        return nullptr;
    }
}

void Display::beginScene() {}

void Display::endScene() {}

void Display::setViewport(const Viewport& viewport)
{
    m_state->viewport = viewport;
}

void* Display::getWindowHandle() const
{
    return nullptr;
}

void Display::resize(std::uint32_t width, std::uint32_t height)
{
    DisplayMode& mode = m_state->mode;
    if (mode.width == width && mode.height == height)
        return;
    // By index: a listener may add or remove listeners while it is told.
    {
        NotifyingScope scope(m_state->notifying);
        // The size is read again in each round, so a listener added during the pass is told too,
        // while one that left is a null and is skipped.
        for (std::size_t i = 0; i < m_state->listeners.size(); ++i)
            if (DisplayListener* listener = m_state->listeners[i])
                listener->resized(width, height);
    }
    // Must come after the scope has ended, since compact does nothing while a pass is counted.
    m_state->compact();
    // Stored last: a listener that asks for width or height while it is told still gets the old
    // size, and the new one only as arguments.
    m_state->mode = mode.resized(width, height);
}

void Display::setActive(bool active)
{
    {
        NotifyingScope scope(m_state->notifying);
        for (std::size_t i = 0; i < m_state->listeners.size(); ++i)
            if (DisplayListener* listener = m_state->listeners[i])
                listener->activated(active);
    }
    m_state->compact();
    // During the pass isActive still gives the old flag.
    m_state->active = active;
}

bool Display::releaseResources(quarn::assets::ResourceManager& manager, ResourceList& released)
{
    ResourceList all;
    manager.getAllResources(all);
    // If A was loaded before B, B is unloaded first and A second. restoreResources walks the list
    // backwards, so A returns before B.
    std::sort(all.begin(), all.end(), &quarn::assets::Resource::isNewer);
    released.reserve(released.size() + all.size());
    for (quarn::assets::Resource* resource : all) {
        // The state is read just before each unload, and only resources unloaded here enter the
        // list.
        if (resource->getState() != quarn::assets::Resource::STATE_LOADED || !resource->isReleasable())
            continue;
        resource->unload();
        released.push_back(resource);
    }
    return true;
}

void Display::restoreResources(quarn::assets::ResourceManager& /*manager*/, const ResourceList& released)
{
    for (auto it = released.rbegin(); it != released.rend(); ++it) {
        quarn::assets::Resource* resource = *it;
        // A resource that has been loaded again in the meantime, for instance by an earlier
        // restore, is left alone.
        if (resource->getState() == quarn::assets::Resource::STATE_UNLOADED)
            resource->restore();
    }
}

quarn::input::InputManager* Display::createInputManager()
{
    return nullptr;
}

RenderTarget* Display::createFrameBuffer()
{
    return nullptr;
}

Display& Display::instance()
{
    if (!s_instance) {
        QUARN_LOG(LOG_WARNING) << "Display requested, but not initialized: using NULL display!" << std::endl;
        // Going through setInstance also installs the exit handler, so the null display is deleted
        // at exit like any other.
        setInstance(new NullDisplay);
    }
    return *s_instance;
}

Display* Display::createDisplay(const char* typeName)
{
    const std::string name = typeName ? typeName : "";
    // A null display is also recognised by its class, because it may have no registered type to
    // match by name.
    if (s_instance && (quarn::reflect::isOfTypeNamed(s_instance, name) ||
                       (name == NULL_DISPLAY_NAME && dynamic_cast<NullDisplay*>(s_instance))))
        return s_instance;

    Display* made = nullptr;
    // An unregistered null display is made directly; the lookup in the other branch would refuse
    // its name.
    if (name == NULL_DISPLAY_NAME && !quarn::reflect::TypeRegistry::instance().getTypeByName(name)) {
        made = new NullDisplay;
    } else {
        // Only a type derived from Display may become the display; anything
        // else is refused before it is made.
        quarn::reflect::Type* type =
            quarn::reflect::requireDerivedType<Display>(name, "a display type", QUARN_SOURCE_POSITION);
        made = type->instantiate().getPointer<Display>();
        if (!made)
            QUARN_THROW(GraphicsException, "Type '" + name + "' made no display!");
    }
    // Reached only with a display in hand: the failures above throw first and leave the old
    // singleton in place.
    setInstance(made);
    return made;
}

void Display::destroyDisplay()
{
    if (!s_instance)
        return;
    Display* display = s_instance;
    // Closed while it is still the singleton, so whatever asks for the display during the close
    // finds this one and not a new null display.
    display->close();
    s_instance = nullptr;
    deleteDisplay(display);
}

bool Display::displayCreated()
{
    return s_instance != nullptr;
}

void Display::setInstance(Display* display)
{
    if (!s_exitHandlerInstalled) {
        // The flag keeps later displays from registering the handler again, which atexit would
        // otherwise run once for each registration.
        s_exitHandlerInstalled = true;
        std::atexit(&exitHandler);
    }
    Display* previous = s_instance;
    // The new display is the singleton while the old one goes, so whatever
    // the old one's listeners ask of the singleton meanwhile finds the new
    // display rather than none (which would make a null display).
    s_instance = display;
    // Setting the same display again must not delete it. close is not called on the old one; its
    // destructors do the work.
    if (previous != display)
        deleteDisplay(previous);
}

bool Display::isDisplayOpen()
{
    return s_instance && s_instance->isOpen();
}

void Display::open(const DisplayMode& mode)
{
    QUARN_ASSERT(mode.isValid())(mode);
    QUARN_LOG(LOG_INFO) << "Requested video mode: " << mode << std::endl;
    openImpl(mode);
    // Follows openImpl, so listeners told of the new size find the device already opened. With an
    // unchanged size nobody is told.
    resize(mode.width, mode.height);
    // The whole mode is stored here, because resize starts from the previous mode and stores
    // nothing when the size is the same.
    m_state->mode = mode;
    m_state->active = true;
    setViewport(Viewport(0, 0, static_cast<std::int32_t>(mode.width), static_cast<std::int32_t>(mode.height)));
    setVSync(mode.vsync);
    clear(CLEAR_ALL, Color(0.0f, 0.0f, 0.0f, 1.0f));
}

bool Display::changeMode(const DisplayMode& mode)
{
    if (!isOpen()) {
        open(mode);
        return true;
    }
    quarn::assets::ResourceManager& manager = quarn::assets::ResourceManager::instance();
    ResourceList released;
    // A refusal ends the change before the device is reopened. The base version never refuses; an
    // override may.
    if (!releaseResources(manager, released))
        return false;
    open(mode);
    restoreResources(manager, released);
    return true;
}

const std::vector<DisplayMode>& Display::getDisplayModes()
{
    std::vector<DisplayMode>& modes = m_state->modes;
    // Closing does not clear the list, so a list that has been filled serves later openings as
    // well.
    if (modes.empty()) {
        queryDisplayModes(modes);
        std::sort(modes.begin(), modes.end(),
                  [](const DisplayMode& a, const DisplayMode& b) { return a > b; });
    }
    return modes;
}

const DisplayCaps& Display::getCapabilities()
{
    if (m_state->caps)
        return *m_state->caps;
    // The display owns the record from here on. closeBase resets it, so a reference returned by
    // this method must not be kept across a close.
    m_state->caps.reset(queryCapabilities());
    DisplayCaps& caps = *m_state->caps;
    caps.queried = true;
    if (!s_capabilitiesLogged) {
        QUARN_LOG(LOG_DEBUG) << "Texture units: " << caps.textureUnits << std::endl;
        QUARN_LOG(LOG_DEBUG) << "Max texture size: " << caps.maxTextureSize << std::endl;
        if (caps.videoMemory != 0)
            QUARN_LOG(LOG_DEBUG) << "VRAM: " << caps.videoMemory << " MB" << std::endl;
        s_capabilitiesLogged = true;
    }
    return caps;
}

RenderTarget* Display::getFrameBuffer()
{
    // When createFrameBuffer gives null, as the base version does, nothing is remembered and the
    // next call tries again.
    if (!m_state->frameBuffer) {
        m_state->frameBuffer = createFrameBuffer();
    }
    return m_state->frameBuffer.get();
}

bool Display::isOwnThread() const
{
    return std::this_thread::get_id() == m_state->thread;
}

void Display::addListener(DisplayListener* listener)
{
    if (!listener)
        return;
    State& state = *m_state;
    // emplace inserts only when the key is absent, so one lookup both turns away a duplicate and
    // records the slot that push_back then fills.
    if (state.slotOf.emplace(listener, state.listeners.size()).second)
        state.listeners.push_back(listener);
}

void Display::removeListener(DisplayListener* listener)
{
    if (!listener)
        return;
    listener->removed();
    State& state = *m_state;
    const auto found = state.slotOf.find(listener);
    if (found == state.slotOf.end())
        return;
    // A null in place keeps the indices of all other listeners valid.
    state.listeners[found->second] = nullptr;
    state.slotOf.erase(found);
    ++state.holes;
    // Of ten listeners, five may leave without a squeeze, as 5 holes do not outnumber 5 listeners;
    // the sixth makes it 6 against 4. During a pass compact returns at once, and resize or
    // setActive calls it afterwards.
    if (state.holes > state.slotOf.size())
        state.compact();
}

void Display::forgetListener(DisplayListener* listener)
{
    // Tests the pointer and does not call instance, which would make a null display. While
    // setInstance replaces a display both exist, and the listener is told removed by each; the
    // second test avoids telling it twice when they are the same.
    if (s_instance)
        s_instance->removeListener(listener);
    if (s_dying && s_dying != s_instance)
        s_dying->removeListener(listener);
}

const std::vector<DisplayListener*>& Display::getListeners() const
{
    // Callers see the listeners only, without holes.
    m_state->compact();
    return m_state->listeners;
}

std::uint32_t Display::width() const
{
    return m_state->mode.width;
}

std::uint32_t Display::height() const
{
    return m_state->mode.height;
}

RenderStateCache& Display::renderStateCache() const
{
    return m_state->renderStateCache;
}

const Viewport& Display::getViewport() const
{
    return m_state->viewport;
}

const DisplayMode& Display::getCurrentMode() const
{
    return m_state->mode;
}

bool Display::isActive() const
{
    return m_state->active;
}

DisplayStatistics& Display::getStatistics() const
{
    return m_state->statistics;
}

bool Display::capabilitiesLogged()
{
    return s_capabilitiesLogged;
}

// Lets the next query log the numbers again; capabilities already held by a display are kept and
// not logged.
void Display::resetCapabilitiesLogged()
{
    s_capabilitiesLogged = false;
}

} // namespace quarn::graphics
