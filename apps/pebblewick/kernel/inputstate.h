#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/inputstate.h"

namespace quarn::pebblewick::kernel {

// One keyboard or mouse message of a recorded frame: the message type's
// name, and a copy of the key state (keyboard) or of the mouse state and
// button (mouse). Scripts and record files know it as
// "quarn::pebblewick::kernel::InputState". Counted, so that a record file
// cannot hand one state to two owners; the file stores the states' values,
// not objects of the input module.
class InputState : public quarn::core::RefCounted
{
public:
    InputState() = default;
    InputState(const InputState& other);
    InputState& operator=(const InputState& other);
    ~InputState() override;

    const std::string& getEvent() const { return m_event; }
    void setEvent(const std::string& event) { m_event = event; }
    std::int32_t getButton() const { return m_button; }
    void setButton(std::int32_t button) { m_button = button; }
    // Null when the message was no keyboard message.
    quarn::input::KeyState* getKeyState() const { return m_keyState.get(); }
    // Keeps a copy; null clears it.
    void setKeyState(const quarn::input::KeyState* state);
    // Null when the message was no mouse message.
    quarn::input::MouseState* getMouseState() const { return m_mouseState.get(); }
    void setMouseState(const quarn::input::MouseState* state);

    // ---- the record file's view: each state as text, empty for none ----
    // "code status pressedSince".
    std::string getKeyStateText() const;
    void setKeyStateText(const std::string& text);
    // "pressedSince; buttons; axes; relative axes", each list as numbers
    // separated by blanks, at most 32 of each.
    std::string getMouseStateText() const;
    void setMouseStateText(const std::string& text);

private:
    std::string m_event;
    std::int32_t m_button = -1;
    std::unique_ptr<quarn::input::KeyState> m_keyState;
    std::unique_ptr<quarn::input::MouseState> m_mouseState;
};

using InputStateRefPtr = quarn::core::RefPtr<InputState>;

} // namespace quarn::pebblewick::kernel
