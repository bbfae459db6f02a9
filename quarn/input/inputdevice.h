/*
 * Ties a source of input to the state object it owns. The manager calls poll, which a concrete
 * device implements, and bindings then read the result through state(). Keyboard, Mouse and
 * Joystick each fix the state class and the type value in their constructors, and the casts in
 * their accessors rest on that pairing.
 */
#pragma once

#include <memory>
#include <ostream>

#include "quarn/core/identifier.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/input/inputstate.h"
#include "quarn/input/joystickmapping.h"

namespace quarn::input {

// A source of input with its state; the back end fills it and the input
// manager polls it once per frame, turning what arrived into this frame's state.
class InputDevice : public quarn::core::RefCounted
{
public:
    // InputManager picks devices by this value and casts them with static_cast, so a device that
    // reports TYPE_MOUSE must derive from Mouse, and one that reports TYPE_JOYSTICK from Joystick.
    enum Type
    {
        TYPE_KEYBOARD = 1,
        TYPE_MOUSE = 2,
        TYPE_JOYSTICK = 3
    };

    ~InputDevice() override;

    virtual const char* name() const = 0;
    virtual void reset() = 0;
    virtual void dump(std::ostream& out) const = 0;
    virtual void poll() = 0;

    int type() const { return m_type; }
    quarn::core::Identifier identifier() const { return m_identifier; }
    // Borrowed: the device owns the state and deletes it when it goes.
    InputState* state() const { return m_state.get(); }

protected:
    // Takes ownership of state, which must be made with new.
    InputDevice(InputState* state, int type, quarn::core::Identifier identifier);

private:
    std::unique_ptr<InputState> m_state;
    int m_type;
    quarn::core::Identifier m_identifier;
};
using InputDeviceRefPtr = quarn::core::RefPtr<InputDevice>;

class Keyboard : public InputDevice
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"keyboard"};

    const char* name() const override { return "Keyboard"; }
    void reset() override;
    void dump(std::ostream& out) const override { out << "Keyboard\n"; }
    KeyboardState& keyboardState() const { return static_cast<KeyboardState&>(*state()); }

protected:
    Keyboard();
};

class Mouse : public InputDevice
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"mouse"};

    const char* name() const override { return "Mouse"; }
    void reset() override;
    void dump(std::ostream& out) const override { out << "Mouse\n"; }
    // Only stores the flag here. InputManager calls it from setRelativeMouse and when it fills its
    // device list.
    virtual void setRelative(bool relative) { m_relative = relative; }
    bool isRelative() const { return m_relative; }
    MouseState& mouseState() const { return static_cast<MouseState&>(*state()); }

protected:
    Mouse();

private:
    bool m_relative = false;
};

class Joystick : public InputDevice
{
public:
    const char* name() const override { return "Joystick"; }
    void reset() override;
    void dump(std::ostream& out) const override;
    // Applies the state's motor speeds; a pad without motors does nothing.
    virtual void setVibration() {}
    JoystickState& joystickState() const { return static_cast<JoystickState&>(*state()); }
    JoystickMapping& mapping() { return m_mapping; }

protected:
    // The subclass gives the identifier, since there may be several pads.
    explicit Joystick(quarn::core::Identifier identifier);

private:
    JoystickMapping m_mapping;
};

} // namespace quarn::input
