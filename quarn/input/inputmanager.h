#pragma once

#include <ostream>
#include <vector>

#include "quarn/core/updateable.h"
#include "quarn/graphics/displaylistener.h"
#include "quarn/input/inputbinding.h"
#include "quarn/input/inputdevice.h"
#include "quarn/input/inputevent.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::input {

class GenericKeyboard;
class GenericMouse;

// The process-wide hub of input: its devices, the bindings that turn their
// states into messages and actions, and the raw-event handlers. One exists
// at a time, made by type name, by the display, or as the null fallback.
class InputManager : public quarn::core::Updateable
{
public:
    using EventCallback = void (*)(const InputEvent&);

    InputManager();
    ~InputManager() override;
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    static InputManager& instance();
    static InputManager& getOrCreateInstance();
    static bool exists();
    // Deletes the current instance unless it is the one given. A replacement
    // asked for while the current manager updates waits until its update ends.
    static InputManager* setInstance(InputManager* manager);
    static InputManager* createInputManager(const char* typeName);
    static InputManager* createFromDisplay();
    static void destroyInputManager();

    // Polls the devices, updates the bindings, then runs the action queue.
    void update(double time, double deltaTime) override;
    virtual void pollDevices();
    virtual void setCursorPosition(int x, int y);
    virtual void setRelativeMouse(bool relative);
    virtual void dump(std::ostream& out);
    virtual void viewportChanged(int width, int height, quarn::graphics::Display* display);

    const std::vector<InputDeviceRefPtr>& devices();
    InputDevice* getDevice(quarn::core::Identifier id);

    void addInputBinding(InputBinding* binding);
    void removeInputBinding(InputBinding* binding);
    void clearInputBindings() { m_bindings.clear(); }
    const std::vector<InputBindingRefPtr>& bindings() const { return m_bindings; }

    void addInputHandler(InputHandler* handler);
    void removeInputHandler(InputHandler* handler);
    void handleInputEvent(const InputEvent& event);
    void setEventCallback(EventCallback callback) { m_eventCallback = callback; }

    bool isRelativeMouse() const { return m_relativeMouse; }
    void setCursorVisible(bool visible);
    bool isCursorVisible() const { return m_cursorVisible; }
    void resetJoysticks();

    std::vector<GenericMouse*> genericMice();
    std::vector<GenericKeyboard*> genericKeyboards();
    GenericMouse* getGenericMouse();
    GenericKeyboard* getGenericKeyboard();

protected:
    virtual void queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices) = 0;
    virtual void applyCursorVisible(bool visible) = 0;

private:
    class InputManagerViewportListener;
    static InputManagerViewportListener& viewportListener();
    void bindViewportListener();

    std::vector<InputBindingRefPtr> m_bindings;
    std::vector<InputDeviceRefPtr> m_devices;
    std::vector<InputHandler*> m_inputHandlers;
    EventCallback m_eventCallback = nullptr;
    bool m_relativeMouse = false;
    bool m_cursorVisible = true;
};

// The fallback: one generic keyboard and one generic mouse.
class NullInputManager : public InputManager
{
protected:
    void queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices) override;
    void applyCursorVisible(bool) override {}
};

// Devices added by name, from scripts and tests.
class GenericInputManager : public InputManager
{
public:
    // "keyboard", "mouse", or "joystick" followed by a digit.
    InputDevice* addNewDevice(quarn::core::Identifier id);

protected:
    void queryDevicesImpl(std::vector<InputDeviceRefPtr>& devices) override;
    void applyCursorVisible(bool) override {}

private:
    std::vector<InputDeviceRefPtr> m_addedDevices;
};

} // namespace quarn::input
