#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quarn/input/inputmessages.h"
#include "quarn/input/inputstate.h"

namespace quarn::pebblewick::kernel {

// One keyboard or mouse message of a recorded frame: the message type's
// name, and a copy of the key state (keyboard) or of the mouse state and
// button (mouse). Scripts and record files know it as
// "quarn::pebblewick::kernel::InputState".
class InputState
{
public:
    InputState() = default;
    InputState(const InputState& other);
    InputState& operator=(const InputState& other);
    virtual ~InputState();

    const std::string& getEvent() const { return m_event; }
    void setEvent(const std::string& event) { m_event = event; }
    std::int32_t getButton() const { return m_button; }
    void setButton(std::int32_t button) { m_button = button; }
    // Null when the message was no keyboard message.
    quarn::input::KeyState* getKeyState() const { return m_keyState.get(); }
    // Keeps a copy; null clears it.
    void setKeyState(const quarn::input::KeyState* state);
    // Takes the state over, as the record loader hands it.
    void adoptKeyState(quarn::input::KeyState* state) { m_keyState.reset(state); }
    // Null when the message was no mouse message.
    quarn::input::MouseState* getMouseState() const { return m_mouseState.get(); }
    void setMouseState(const quarn::input::MouseState* state);
    void adoptMouseState(quarn::input::MouseState* state) { m_mouseState.reset(state); }

private:
    std::string m_event;
    std::int32_t m_button = -1;
    std::unique_ptr<quarn::input::KeyState> m_keyState;
    std::unique_ptr<quarn::input::MouseState> m_mouseState;
};

} // namespace quarn::pebblewick::kernel
