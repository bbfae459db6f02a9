#pragma once

#include <cstdint>

namespace quarn::input {

// One raw input event. Each device keeps one record and overwrites only the
// fields its event sets, so a button event still carries the last position.
struct InputEvent
{
    enum Kind
    {
        KIND_KEY_DOWN = 0,
        KIND_KEY_UP = 1,
        KIND_MOUSE_DOWN = 2,
        KIND_MOUSE_UP = 3,
        KIND_MOUSE_MOVE = 4,
        KIND_JOYSTICK_DOWN = 6,
        KIND_JOYSTICK_UP = 7,
        KIND_JOYSTICK_AXIS = 8
    };

    // Keys: first is the code; second is 1 when a key-down only repeats a
    // key already held (the X server's auto-repeat), 0 for a press.
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;
    std::int32_t kind = 0;
};

// Receives raw events as they arrive (the GUI, the game's menus).
class InputHandler
{
public:
    virtual ~InputHandler() = default;
    virtual void handleInputEvent(const InputEvent& event) = 0;
};

} // namespace quarn::input
