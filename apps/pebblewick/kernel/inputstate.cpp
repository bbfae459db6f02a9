#include "apps/pebblewick/kernel/inputstate.h"

namespace quarn::pebblewick::kernel {

InputState::InputState(const InputState& other) : m_event(other.m_event), m_button(other.m_button)
{
    setKeyState(other.m_keyState.get());
    setMouseState(other.m_mouseState.get());
}

InputState& InputState::operator=(const InputState& other)
{
    if (this != &other) {
        m_event = other.m_event;
        m_button = other.m_button;
        setKeyState(other.m_keyState.get());
        setMouseState(other.m_mouseState.get());
    }
    return *this;
}

InputState::~InputState() = default;

void InputState::setKeyState(const quarn::input::KeyState* state)
{
    m_keyState.reset(state ? new quarn::input::KeyState(*state) : nullptr);
}

void InputState::setMouseState(const quarn::input::MouseState* state)
{
    m_mouseState.reset(state ? new quarn::input::MouseState(*state) : nullptr);
}

} // namespace quarn::pebblewick::kernel
