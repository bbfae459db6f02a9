/*
 * Creates the input manager, gives each keyboard, mouse and joystick a binding and lets the
 * pacemaker update the manager. The manager is reached through a plain pointer that is valid
 * between initImpl and shutdownImpl and null otherwise.
 */
#include "apps/pebblewick/kernel/input.h"

#include "apps/pebblewick/kernel/settings.h"
#include "quarn/core/pacemaker.h"
#include "quarn/input/inputdevice.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/messagebindings.h"

namespace quarn::pebblewick::kernel {

void Input::bindDevices()
{
    using quarn::input::InputDevice;
    for (const quarn::input::InputDeviceRefPtr& device : m_inputManager->devices()) {
        quarn::input::InputBinding* binding = nullptr;
        switch (device->type()) {
        case InputDevice::TYPE_KEYBOARD: binding = new quarn::input::MessageKeyboardInputBinding(); break;
        case InputDevice::TYPE_MOUSE: binding = new quarn::input::MessageMouseInputBinding(); break;
        case InputDevice::TYPE_JOYSTICK:
            binding = new quarn::input::MessageJoystickInputBinding(device->identifier().decode());
            break;
        // This continues the loop, not the switch, so a device of another type gets no binding and
        // the null pointer is not used below.
        default: continue;
        }
        binding->setDevice(device.get());
        m_inputManager->addInputBinding(binding);
    }
}

bool Input::initImpl(Kernel&)
{
    // A second start keeps the manager but drops its old bindings, or each device would be bound
    // twice.
    if (m_inputManager)
        m_inputManager->clearInputBindings();
    else
        m_inputManager = Settings::instance().getInputSettings().createInputManager();
    bindDevices();
    m_closeController = new CloseInputController();
    // The pointer stays free until a stage wants it.
    m_inputManager->setRelativeMouse(false);
    quarn::logic::Pacemaker::instance().addUpdateable(m_inputManager);
    return true;
}

void Input::shutdownImpl(Kernel&)
{
    m_closeController = nullptr;
    // Leaves the pacemaker before the manager is destroyed, so that no update reaches a dead
    // object.
    quarn::logic::Pacemaker::instance().removeUpdateable(m_inputManager);
    quarn::input::InputManager::destroyInputManager();
    m_inputManager = nullptr;
}

} // namespace quarn::pebblewick::kernel
