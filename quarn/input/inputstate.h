#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/identifier.h"

namespace quarn::input {

// What a device reported for this frame. States are owned by their device;
// bindings and messages copy them.
class InputState
{
public:
    virtual ~InputState() = default;
    // Whether the named key or button went down this frame, or with repeat
    // whether it is down at all.
    virtual bool triggered(quarn::core::Identifier event, bool repeat) const = 0;
};

class KeyboardState : public InputState
{
public:
    bool triggered(quarn::core::Identifier event, bool repeat) const override;
    bool keyDown(int code) const;
    bool keyPressed(int code) const;
    bool keyUp(int code) const;

    // Indexed by key code; non-zero is down.
    std::vector<std::uint8_t> m_keys;
    std::vector<std::uint8_t> m_previousKeys;
};

// Per button of a mouse or a pad, stepped once per poll; scripts know it as
// MouseState's.
enum ButtonState : std::int32_t
{
    BUTTON_STATE_NONE = 0,
    BUTTON_STATE_DOWN = 1,    // went down this frame
    BUTTON_STATE_PRESSED = 2, // held
    BUTTON_STATE_UP = 3       // went up this frame
};

using ButtonStateList = std::vector<ButtonState>;
using AxisStateList = std::vector<std::int32_t>;
using ButtonNameList = std::vector<quarn::core::Identifier>;

class MouseState : public InputState
{
public:
    using enum quarn::input::ButtonState;
    enum Button
    {
        BUTTON_UNKNOWN = -1,
        BUTTON_LEFT = 0,
        BUTTON_MIDDLE = 1,
        BUTTON_RIGHT = 2
    };

    bool triggered(quarn::core::Identifier event, bool repeat) const override;
    bool buttonPressed(int index, bool repeat) const;

    const ButtonStateList& getButtonStates() const { return m_buttonStates; }
    void setButtonStates(const ButtonStateList& states) { m_buttonStates = states; }
    const AxisStateList& getAxisStates() const { return m_axisStates; }
    void setAxisStates(const AxisStateList& axes) { m_axisStates = axes; }
    const AxisStateList& getRelativeAxisStates() const { return m_relativeAxisStates; }
    void setRelativeAxisStates(const AxisStateList& axes) { m_relativeAxisStates = axes; }

    ButtonStateList m_buttonStates;
    ButtonStateList m_previousButtonStates;
    double m_pressedSince = 0.0;
    AxisStateList m_axisStates;
    AxisStateList m_previousAxisStates;
    AxisStateList m_relativeAxisStates;
    ButtonNameList m_buttonNames;
    bool m_unchanged = true;
    // When a button went down this frame and the mouse moved after the
    // press: where the axes stood at the press, so that the motion before
    // and after it can be told apart. Empty otherwise.
    AxisStateList m_axisStatesAtPress;
};

// Moves this frame's button states to the previous ones and steps each
// button from its pending flag. A device that sees every edge also passes
// which buttons went down since the last step (cleared as they are used):
// a press released within one step then still shows DOWN, and its UP
// follows at the next step; a release and new press within one step show
// UP, then DOWN.
void stepButtonStates(ButtonStateList& current, ButtonStateList& previous, const std::vector<std::uint8_t>& pending);
void stepButtonStates(ButtonStateList& current, ButtonStateList& previous, const std::vector<std::uint8_t>& pending,
                      std::vector<std::uint8_t>& wentDown);
bool buttonPressed(const ButtonStateList& current, const ButtonStateList& previous, int index, bool repeat);
bool buttonTriggered(const ButtonStateList& current, const ButtonStateList& previous, const ButtonNameList& names,
                     quarn::core::Identifier event, bool repeat);

// Pad buttons use the mouse's button-state values.
class JoystickState : public InputState
{
public:
    bool triggered(quarn::core::Identifier event, bool repeat) const override;
    bool buttonPressed(int index, bool repeat) const;
    double getAxisPosition(int index) const;
    int numAxes() const { return static_cast<int>(m_axes.size()); }
    int numButtons() const { return static_cast<int>(m_buttonStates.size()); }

    ButtonStateList m_buttonStates;
    ButtonStateList m_previousButtonStates;
    double m_pressedSince = 0.0;
    std::vector<double> m_axes;
    std::vector<double> m_axisFactors;
    ButtonNameList m_buttonNames;
    std::int32_t m_motorCount = 0;
    bool m_unchanged = true;
    std::uint16_t m_motorSpeeds[2] = {0, 0};
};

} // namespace quarn::input
