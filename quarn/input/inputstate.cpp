#include "quarn/input/inputstate.h"

#include <algorithm>

#include "quarn/input/keytable.h"

namespace quarn::input {

namespace {

bool inside(const std::vector<std::uint8_t>& keys, int code)
{
    return code >= 0 && static_cast<std::size_t>(code) < keys.size();
}

} // namespace

bool KeyboardState::keyDown(int code) const
{
    return inside(m_keys, code) && inside(m_previousKeys, code) && !m_previousKeys[code] && m_keys[code];
}

bool KeyboardState::keyPressed(int code) const
{
    return inside(m_keys, code) && m_keys[code];
}

bool KeyboardState::keyUp(int code) const
{
    return inside(m_keys, code) && inside(m_previousKeys, code) && m_previousKeys[code] && !m_keys[code];
}

bool KeyboardState::triggered(quarn::core::Identifier event, bool repeat) const
{
    const int code = keyCodeFromIdentifier(event);
    return repeat ? keyPressed(code) : keyDown(code);
}

namespace {

// The next state of one button from the one before, whether it is held now,
// and whether it went down since the last step; the flag is cleared once
// the press has been shown.
ButtonState nextButtonState(ButtonState before, bool held, std::uint8_t& wentDown)
{
    switch (before) {
    case BUTTON_STATE_NONE:
    case BUTTON_STATE_UP:
        if (wentDown) {
            wentDown = 0;
            return BUTTON_STATE_DOWN;
        }
        if (!held)
            return BUTTON_STATE_NONE;
        return before == BUTTON_STATE_NONE ? BUTTON_STATE_DOWN : BUTTON_STATE_PRESSED;
    case BUTTON_STATE_DOWN:
    case BUTTON_STATE_PRESSED:
        // A new press while down means it was let go in between: that
        // release comes first, the press (still flagged) at the next step.
        return held && !wentDown ? BUTTON_STATE_PRESSED : BUTTON_STATE_UP;
    default:
        // A value outside the four (written by a script) counts as neither
        // none nor held.
        wentDown = 0;
        return held ? BUTTON_STATE_PRESSED : BUTTON_STATE_NONE;
    }
}

} // namespace

void stepButtonStates(ButtonStateList& current, ButtonStateList& previous, const std::vector<std::uint8_t>& pending)
{
    std::vector<std::uint8_t> none;
    stepButtonStates(current, previous, pending, none);
}

void stepButtonStates(ButtonStateList& current, ButtonStateList& previous, const std::vector<std::uint8_t>& pending,
                      std::vector<std::uint8_t>& wentDown)
{
    current.swap(previous);
    const std::size_t count = pending.size();
    if (current.size() != count)
        current.resize(count, MouseState::BUTTON_STATE_NONE);
    if (previous.size() != count)
        previous.resize(count, MouseState::BUTTON_STATE_NONE);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t noEdge = 0;
        std::uint8_t& edge = i < wentDown.size() ? wentDown[i] : noEdge;
        current[i] = nextButtonState(previous[i], pending[i] != 0, edge);
    }
}

bool buttonPressed(const ButtonStateList& current, const ButtonStateList& previous, int index, bool repeat)
{
    if (index < 0 || static_cast<std::size_t>(index) >= current.size())
        return false;
    if (repeat)
        return current[index] != MouseState::BUTTON_STATE_NONE;
    if (static_cast<std::size_t>(index) >= previous.size())
        return false;
    // A press right after a release steps from UP straight to DOWN: DOWN is
    // a press whatever came before. A state a script wrote counts as the
    // first after none.
    const ButtonState state = current[index];
    return state == MouseState::BUTTON_STATE_DOWN ||
           (previous[index] == MouseState::BUTTON_STATE_NONE && state != MouseState::BUTTON_STATE_NONE);
}

bool buttonTriggered(const ButtonStateList& current, const ButtonStateList& previous, const ButtonNameList& names,
                     quarn::core::Identifier event, bool repeat)
{
    const std::size_t searched = std::min(names.size(), current.size());
    auto found = std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(searched), event);
    if (found == names.begin() + static_cast<std::ptrdiff_t>(searched))
        return false;
    return buttonPressed(current, previous, static_cast<int>(found - names.begin()), repeat);
}

bool MouseState::triggered(quarn::core::Identifier event, bool repeat) const
{
    return buttonTriggered(m_buttonStates, m_previousButtonStates, m_buttonNames, event, repeat);
}

bool MouseState::buttonPressed(int index, bool repeat) const
{
    return quarn::input::buttonPressed(m_buttonStates, m_previousButtonStates, index, repeat);
}

bool JoystickState::triggered(quarn::core::Identifier event, bool repeat) const
{
    return buttonTriggered(m_buttonStates, m_previousButtonStates, m_buttonNames, event, repeat);
}

bool JoystickState::buttonPressed(int index, bool repeat) const
{
    return quarn::input::buttonPressed(m_buttonStates, m_previousButtonStates, index, repeat);
}

double JoystickState::getAxisPosition(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_axes.size() ? m_axes[index] : 0.0;
}

} // namespace quarn::input
