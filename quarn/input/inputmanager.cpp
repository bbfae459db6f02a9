/*
 * Holds the current input manager and runs its frame. update polls the devices, then updates the
 * bindings, then processes the action queue, so a binding sees input from the same frame. The
 * device list is filled by the subclass when devices() finds it empty, while raw events reach the
 * handlers at once through handleInputEvent. A manager given to setInstance is owned here and
 * replaces the old one, which is deleted, but not before a running update of the instance has
 * finished. One shared listener links the display to a manager for resizes and focus.
 */
#include "quarn/input/inputmanager.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/input/genericdevices.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/reflect/derivedtype.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/reflect/value.h"

namespace quarn::input {

namespace {

InputManager* s_instance = nullptr;
// A replacement asked for while the instance updates, applied when it returns.
bool s_updating = false;
bool s_replacementPending = false;
InputManager* s_replacement = nullptr;

void deleteAtExit()
{
    InputManager::destroyInputManager();
}

} // namespace

// Follows the display for the manager it serves: viewport changes reset the
// devices, and the cursor shows while the window has no focus.
class InputManager::InputManagerViewportListener : public quarn::graphics::DisplayListener
{
public:
    void resized(std::uint32_t width, std::uint32_t height) override
    {
        if (m_manager && quarn::graphics::Display::displayCreated())
            m_manager->viewportChanged(static_cast<int>(width), static_cast<int>(height),
                                       &quarn::graphics::Display::instance());
    }
    void activated(bool gained) override
    {
        QUARN_LOG(LOG_DEBUG) << "Focus " << (gained ? "gained" : "lost") << std::endl;
        if (!m_manager)
            return;
        if (gained) {
            m_manager->setCursorVisible(m_savedVisible);
        } else {
            // Saved because the next call overwrites m_cursorVisible. A cursor hidden at the loss
            // saves false, is shown meanwhile and is hidden again when the focus returns.
            m_savedVisible = m_manager->m_cursorVisible;
            m_manager->setCursorVisible(true);
        }
    }
    // A display that goes (replaced by another) forgets its listeners: the
    // manager's next frame binds the listener to the display in its place.
    void removed() override { m_manager = nullptr; }

    InputManager* m_manager = nullptr;
    bool m_savedVisible = true;
};

// Never destroyed: the manager itself may be deleted by an exit handler that
// runs after the function statics are gone.
InputManager::InputManagerViewportListener& InputManager::viewportListener()
{
    static InputManagerViewportListener* listener = new InputManagerViewportListener;
    return *listener;
}

InputManager::InputManager() = default;

InputManager::~InputManager()
{
    InputManagerViewportListener& listener = viewportListener();
    // The listener is shared and may already serve another manager; then it is left alone.
    // Otherwise it must not keep a pointer to this one.
    if (listener.m_manager == this) {
        listener.m_manager = nullptr;
        if (quarn::graphics::Display::displayCreated())
            quarn::graphics::Display::instance().removeListener(&listener);
    }
}

InputManager& InputManager::instance()
{
    return s_instance ? *s_instance : getOrCreateInstance();
}

bool InputManager::exists()
{
    return s_instance != nullptr;
}

// Asks the display for a manager and falls back on NullInputManager, so the caller gets a
// reference even when there is no display.
InputManager& InputManager::getOrCreateInstance()
{
    if (s_instance)
        return *s_instance;
    InputManager* made = nullptr;
    if (quarn::graphics::Display::displayCreated())
        made = quarn::graphics::Display::instance().createInputManager();
    if (!made) {
        QUARN_LOG(LOG_WARNING) << "Display implementation didn't create an input manager: using NULL input!"
                               << std::endl;
        made = new NullInputManager;
    }
    setInstance(made);
    return *made;
}

InputManager* InputManager::setInstance(InputManager* manager)
{
    // Deleting the instance here would pull it from under its own running update, so the request
    // is only noted. The manager returned isn't the instance yet.
    if (s_updating) {
        // A later request wins: with A and then B asked for in one update, A is deleted and B
        // waits. Asking for the current instance cancels the change.
        if (s_replacementPending && s_replacement != manager && s_replacement != s_instance)
            delete s_replacement;
        s_replacementPending = manager != s_instance;
        s_replacement = manager;
        return manager;
    }
    // Without this the manager passed in would be deleted and then kept as the instance.
    if (manager == s_instance)
        return manager;
    delete s_instance;
    s_instance = manager;
    static bool hookInstalled = false;
    if (manager && !hookInstalled) {
        hookInstalled = true;
        std::atexit(&deleteAtExit);
    }
    return manager;
}

InputManager* InputManager::createInputManager(const char* typeName)
{
    const std::string name = typeName ? typeName : "";
    if (s_instance && quarn::reflect::isOfTypeNamed(s_instance, name))
        return s_instance;
    // Only an input manager may become the input manager; anything else is
    // refused before it is made.
    quarn::reflect::Type* type = quarn::reflect::requireDerivedType<InputManager>(
        name, "an input manager type", QUARN_SOURCE_POSITION);
    InputManager* made = type->instantiate().getPointer<InputManager>();
    if (!made)
        QUARN_THROW(quarn::core::Exception, "Type '" + name + "' made no input manager!");
    return setInstance(made);
}

InputManager* InputManager::createFromDisplay()
{
    InputManager* made = quarn::graphics::Display::displayCreated()
                             ? quarn::graphics::Display::instance().createInputManager()
                             : nullptr;
    if (s_instance) {
        if (!made)
            return nullptr;
        // When the display offers the same class again, the new object is deleted and the instance
        // keeps its devices and bindings.
        if (typeid(*made) == typeid(*s_instance)) {
            delete made;
            return s_instance;
        }
    }
    if (made)
        setInstance(made);
    return made;
}

void InputManager::destroyInputManager()
{
    setInstance(nullptr);
}

void InputManager::update(double time, double deltaTime)
{
    // A nested update, or one on a manager that isn't the instance, leaves the flag and a pending
    // replacement to the outermost update.
    const bool outermost = !s_updating && this == s_instance;
    if (outermost)
        s_updating = true;
    try {
        pollDevices();
        // A copy: bindings may add or remove bindings while they update.
        std::vector<InputBindingRefPtr> bindings = m_bindings;
        for (const InputBindingRefPtr& binding : bindings)
            if (binding)
                binding->update(time, deltaTime);
        // Releases the copies before the queue runs, so a binding removed in the loop isn't kept
        // alive by them through the actions.
        bindings.clear();
        quarn::logic::ActionQueue::instance().process();
        if (!viewportListener().m_manager && quarn::graphics::Display::displayCreated())
            bindViewportListener();
    } catch (...) {
        // Left set, the flag would make setInstance put off later changes although no update runs.
        if (outermost)
            s_updating = false;
        throw;
    }
    if (!outermost)
        return;
    // Cleared before setInstance, which would otherwise only note the replacement again.
    s_updating = false;
    if (s_replacementPending) {
        s_replacementPending = false;
        setInstance(s_replacement); // may delete this manager: nothing follows
    }
}

void InputManager::bindViewportListener()
{
    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    viewportListener().m_manager = this;
    display.addListener(&viewportListener());
    // A new link starts as if the viewport had changed: the devices are reset and the cursor state
    // is applied again.
    viewportChanged(static_cast<int>(display.width()), static_cast<int>(display.height()), &display);
}

void InputManager::pollDevices()
{
    // Reads m_devices and not devices(), so polling doesn't start the query: nothing is polled
    // until something else has asked for the devices.
    for (const InputDeviceRefPtr& device : m_devices)
        device->poll();
}

void InputManager::setCursorPosition(int, int) {}

void InputManager::setRelativeMouse(bool relative)
{
    // Stored first, because devices() may fill its list in the loop below and hands this value to
    // the mice it finds.
    m_relativeMouse = relative;
    for (const InputDeviceRefPtr& device : devices())
        if (device->type() == InputDevice::TYPE_MOUSE)
            static_cast<Mouse&>(*device).setRelative(relative);
}

void InputManager::dump(std::ostream& out)
{
    for (const InputDeviceRefPtr& device : devices())
        device->dump(out);
    for (const InputBindingRefPtr& binding : m_bindings)
        binding->dump(out);
}

void InputManager::viewportChanged(int, int, quarn::graphics::Display*)
{
    // Has to come before the resets: Joystick::reset zeroes the stored speeds, after which no pad
    // would seem to be vibrating and setVibration would not be called to stop it.
    resetJoysticks();
    for (const InputDeviceRefPtr& device : devices())
        device->reset();
    setCursorVisible(m_cursorVisible);
}

const std::vector<InputDeviceRefPtr>& InputManager::devices()
{
    if (!m_devices.empty())
        return m_devices;
    queryDevicesImpl(m_devices);
    // An empty answer isn't remembered, so the next call asks again.
    if (m_devices.empty())
        return m_devices;
    std::ostringstream names;
    for (const InputDeviceRefPtr& device : m_devices) {
        if (device->type() == InputDevice::TYPE_MOUSE)
            static_cast<Mouse&>(*device).setRelative(m_relativeMouse);
        names << (device == m_devices.front() ? "" : ", ") << device->identifier().decode();
    }
    QUARN_LOG(LOG_DEBUG) << "Input devices: " << names.str() << std::endl;
    return m_devices;
}

InputDevice* InputManager::getDevice(quarn::core::Identifier id)
{
    for (const InputDeviceRefPtr& device : devices())
        if (device->identifier() == id)
            return device.get();
    return nullptr;
}

void InputManager::addInputBinding(InputBinding* binding)
{
    if (!binding || std::find(m_bindings.begin(), m_bindings.end(), binding) != m_bindings.end())
        return;
    m_bindings.emplace_back(binding);
}

void InputManager::removeInputBinding(InputBinding* binding)
{
    if (!binding)
        return;
    auto found = std::find(m_bindings.begin(), m_bindings.end(), binding);
    if (found == m_bindings.end()) {
        QUARN_LOG(LOG_WARNING) << "Attempt to remove input binding which doesn't belong to this input manager!"
                               << std::endl;
        return;
    }
    m_bindings.erase(found);
}

void InputManager::addInputHandler(InputHandler* handler)
{
    // The pointer isn't owned, so a handler must be removed before it dies. One added twice is
    // called twice for an event, and a single removal drops both entries.
    if (handler)
        m_inputHandlers.push_back(handler);
}

void InputManager::removeInputHandler(InputHandler* handler)
{
    if (handler)
        std::erase(m_inputHandlers, handler);
}

void InputManager::handleInputEvent(const InputEvent& event)
{
    if (m_eventCallback)
        m_eventCallback(event);
    // A copy, checked against the live list: a handler removed by another
    // during this event is not called.
    const std::vector<InputHandler*> handlers = m_inputHandlers;
    for (InputHandler* handler : handlers)
        if (std::find(m_inputHandlers.begin(), m_inputHandlers.end(), handler) != m_inputHandlers.end())
            handler->handleInputEvent(event);
}

void InputManager::setCursorVisible(bool visible)
{
    if (visible != m_cursorVisible) {
        // Binding runs viewportChanged, which calls back here with the old m_cursorVisible; the
        // values are equal then, so it doesn't bind again. On a change from shown to hidden, shown
        // is applied first and then hidden.
        if (!viewportListener().m_manager && quarn::graphics::Display::displayCreated())
            bindViewportListener();
        m_cursorVisible = visible;
    }
    // Applied even when nothing changed: viewportChanged relies on this to set the cursor again.
    applyCursorVisible(visible);
}

void InputManager::resetJoysticks()
{
    for (const InputDeviceRefPtr& device : devices()) {
        if (device->type() != InputDevice::TYPE_JOYSTICK)
            continue;
        Joystick& pad = static_cast<Joystick&>(*device);
        JoystickState& state = pad.joystickState();
        if (state.m_motorCount <= 0)
            continue;
        bool cleared = false;
        for (std::uint16_t& speed : state.m_motorSpeeds) {
            // Tested before the speed is zeroed. Speeds of 0 and 300 leave cleared true, so the
            // pad gets one setVibration call; with both at 0 it gets none.
            cleared = cleared || speed != 0;
            speed = 0;
        }
        if (cleared)
            pad.setVibration();
    }
}

std::vector<GenericMouse*> InputManager::genericMice()
{
    std::vector<GenericMouse*> mice;
    // Uses dynamic_cast and not type(), because another kind of Mouse also reports TYPE_MOUSE
    // without being a GenericMouse.
    for (const InputDeviceRefPtr& device : devices())
        if (auto* mouse = dynamic_cast<GenericMouse*>(device.get()))
            mice.push_back(mouse);
    return mice;
}

std::vector<GenericKeyboard*> InputManager::genericKeyboards()
{
    std::vector<GenericKeyboard*> keyboards;
    for (const InputDeviceRefPtr& device : devices())
        if (auto* keyboard = dynamic_cast<GenericKeyboard*>(device.get()))
            keyboards.push_back(keyboard);
    return keyboards;
}

GenericMouse* InputManager::getGenericMouse()
{
    // The first of genericMice, without listing them all: callers ask every frame.
    for (const InputDeviceRefPtr& device : devices())
        if (auto* mouse = dynamic_cast<GenericMouse*>(device.get()))
            return mouse;
    return nullptr;
}

GenericKeyboard* InputManager::getGenericKeyboard()
{
    for (const InputDeviceRefPtr& device : devices())
        if (auto* keyboard = dynamic_cast<GenericKeyboard*>(device.get()))
            return keyboard;
    return nullptr;
}

void NullInputManager::queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices)
{
    // These two change only when they are called, so code that looks for a keyboard or a mouse
    // still finds one when there is no real input.
    devices.emplace_back(new GenericKeyboard(this));
    devices.emplace_back(new GenericMouse(this));
}

void GenericInputManager::queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices)
{
    devices = m_addedDevices;
}

InputDevice* GenericInputManager::addNewDevice(quarn::core::Identifier id)
{
    InputDeviceRefPtr device;
    const std::string text = id.decode();
    if (id == Keyboard::IDENTIFIER) {
        device = new GenericKeyboard(this);
    } else if (id == Mouse::IDENTIFIER) {
        device = new GenericMouse(this);
    } else {
        // Lower-cased, so the word matches in any case: "Joystick3" gives the prefix "joystick"
        // and, from its ninth character, index 3. A shorter text gives a shorter prefix, which
        // doesn't match.
        std::string prefix = text.substr(0, 8);
        std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // "joystick" and one digit; anything else names no device.
        if (prefix != "joystick" || text.size() < 9 || text[8] < '0' || text[8] > '9')
            QUARN_THROW(quarn::core::Exception, "Unknown device identifier: " + text);
        device = new GenericJoystick(text[8] - '0', this);
    }
    // This reference keeps the device alive once the local one goes; the pointer returned is
    // borrowed.
    m_addedDevices.push_back(device);
    return device.get();
}

} // namespace quarn::input
