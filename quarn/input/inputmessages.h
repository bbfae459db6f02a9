/*
 * These messages carry the state of a key, a mouse or a pad from the message bindings to topic
 * subscribers. Each copies that state when it is built, so a later device step leaves it
 * unchanged. Cloning goes through the copy constructor, so an added field is copied too.
 */
#pragma once

#include <cstdint>

#include "quarn/input/inputstate.h"
#include "quarn/logic/message/message.h"

namespace quarn::input {

class Joystick;

// One key's state as a key message carries it.
struct KeyState
{
    enum KeyStatus
    {
        KEY_NONE = 0,
        KEY_DOWN = 1,   // went down this frame
        KEY_UP = 2,     // went up this frame
        KEY_PRESSED = 4 // held since an earlier frame
    };

    std::int32_t keyCode = 0;
    std::int32_t keyStatus = KEY_NONE;
    // Sums deltaTime over the frames in KEY_PRESSED and is 0 in other states: with frames of 0.1
    // it reads 0 at KEY_DOWN, then 0.1, then 0.2.
    double pressedSince = 0.0;
};

class KeyboardMessage : public quarn::logic::message::Message
{
public:
    KeyboardMessage(quarn::logic::message::MessageType* type, const KeyState& state) : Message(type), m_state(state) {}
    Message* clone() const override { return new KeyboardMessage(*this); }

    const KeyState& getState() const { return m_state; }
    void setState(const KeyState& state) { m_state = state; }

    KeyState m_state;
    bool m_alt = false;
    bool m_ctrl = false;
    bool m_meta = false;
    bool m_shift = false;
};

class MouseMessage : public quarn::logic::message::Message
{
public:
    MouseMessage(quarn::logic::message::MessageType* type, const MouseState& state, std::int32_t button)
        : Message(type), m_state(state), m_button(button)
    {
    }
    Message* clone() const override { return new MouseMessage(*this); }

    const MouseState& getState() const { return m_state; }
    void setState(const MouseState& state) { m_state = state; }

    MouseState m_state;
    // 0 to 2 for the first three buttons; motion and further buttons carry BUTTON_UNKNOWN.
    std::int32_t m_button;
};

class JoystickMessage : public quarn::logic::message::Message
{
public:
    JoystickMessage(quarn::logic::message::MessageType* type, const JoystickState& state, Joystick* joystick)
        : Message(type), m_state(state), m_joystick(joystick)
    {
    }
    Message* clone() const override { return new JoystickMessage(*this); }

    JoystickState m_state;
    // Not owned, and shared by clones: valid only while the pad lives.
    Joystick* m_joystick;
};

} // namespace quarn::input
