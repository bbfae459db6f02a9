/*
 * Builds the three kinds of device, each with the state object and type value that belong to it,
 * and puts that state back to rest. A reset here clears the current and the previous states
 * together, so nothing seems to have changed between two frames.
 */
#include "quarn/input/inputdevice.h"

#include <algorithm>

namespace quarn::input {

InputDevice::InputDevice(InputState* state, int type, quarn::core::Identifier identifier)
    : m_state(state), m_type(type), m_identifier(identifier)
{
}

InputDevice::~InputDevice() = default;

Keyboard::Keyboard() : InputDevice(new KeyboardState, TYPE_KEYBOARD, IDENTIFIER) {}

void Keyboard::reset()
{
    keyboardState().m_keys.clear();
    keyboardState().m_previousKeys.clear();
}

Mouse::Mouse() : InputDevice(new MouseState, TYPE_MOUSE, IDENTIFIER) {}

void Mouse::reset()
{
    MouseState& mouse = mouseState();
    // Filling keeps the lists' lengths, so indices that were valid before the reset stay valid.
    std::fill(mouse.m_buttonStates.begin(), mouse.m_buttonStates.end(), BUTTON_STATE_NONE);
    std::fill(mouse.m_previousButtonStates.begin(), mouse.m_previousButtonStates.end(), BUTTON_STATE_NONE);
    for (auto* list : {&mouse.m_axisStates, &mouse.m_previousAxisStates, &mouse.m_relativeAxisStates})
        std::fill(list->begin(), list->end(), 0);
    mouse.m_axisStatesAtPress.clear();
    mouse.m_pressedSince = 0.0;
}

Joystick::Joystick(quarn::core::Identifier identifier) : InputDevice(new JoystickState, TYPE_JOYSTICK, identifier) {}

void Joystick::reset()
{
    JoystickState& pad = joystickState();
    std::fill(pad.m_buttonStates.begin(), pad.m_buttonStates.end(), BUTTON_STATE_NONE);
    std::fill(pad.m_previousButtonStates.begin(), pad.m_previousButtonStates.end(), BUTTON_STATE_NONE);
    std::fill(pad.m_axes.begin(), pad.m_axes.end(), 0.0);
    // Only the stored speeds go to 0; setVibration isn't called here. InputManager::resetJoysticks
    // does that and has to run first, while the speeds are still non-zero.
    pad.m_motorSpeeds[0] = pad.m_motorSpeeds[1] = 0;
    pad.m_pressedSince = 0.0;
}

void Joystick::dump(std::ostream& out) const
{
    out << "Joystick: " << identifier().decode() << "\n";
}

} // namespace quarn::input
