#include "quarn/input/genericdevices.h"

#include <algorithm>
#include <string>

#include "quarn/input/inputmanager.h"
#include "quarn/input/keytable.h"

namespace quarn::input {

namespace {

void pass(InputManager* owner, const InputEvent& event)
{
    if (owner)
        owner->handleInputEvent(event);
}

ButtonNameList buttonNames(int count)
{
    ButtonNameList names;
    for (int i = 1; i <= count; ++i)
        names.emplace_back("button" + std::to_string(i));
    return names;
}

} // namespace

void GenericKeyboard::reset()
{
    // The held keys are forgotten, but the state keeps them until the next
    // poll, which then shows them going up: whoever waits for a release
    // hears of it. A press since the last poll still happened: a reset in
    // the same pump (the window resized, a display reopened) must not
    // swallow it.
    m_pendingKeys.clear();
}

void GenericKeyboard::setKey(int code, bool down)
{
    // Scripts pass any number; only the table's codes are keys.
    if (code < 0 || code > MAX_KEY_CODE)
        return;
    if (m_pendingKeys.size() <= static_cast<std::size_t>(code))
        m_pendingKeys.resize(static_cast<std::size_t>(code) + 1, 0);
    const bool repeat = down && m_pendingKeys[code];
    if (down && !repeat) {
        if (m_wentDown.size() <= static_cast<std::size_t>(code))
            m_wentDown.resize(static_cast<std::size_t>(code) + 1, 0);
        m_wentDown[code] = 1;
    }
    m_pendingKeys[code] = down ? 1 : 0;
    m_event.first = code;
    m_event.second = repeat ? 1 : 0;
    m_event.kind = down ? InputEvent::KIND_KEY_DOWN : InputEvent::KIND_KEY_UP;
    pass(m_owner, m_event);
}

void GenericKeyboard::releaseAll()
{
    for (std::size_t code = 0; code < m_pendingKeys.size(); ++code)
        if (m_pendingKeys[code])
            keyUp(static_cast<int>(code));
}

void GenericKeyboard::poll()
{
    KeyboardState& keys = keyboardState();
    keys.m_previousKeys.swap(keys.m_keys);
    keys.m_keys = m_pendingKeys;
    // Both cover every code either knows, so that a key down before and
    // forgotten since (a reset) shows going up.
    const std::size_t size = std::max({keys.m_keys.size(), keys.m_previousKeys.size(), m_wentDown.size()});
    keys.m_keys.resize(size, 0);
    keys.m_previousKeys.resize(size, 0);
    // A key pressed since the last poll is down in this frame and was up
    // before it, even when it was let go again (a tap shorter than a frame)
    // or was down at the last poll and pressed anew.
    for (std::size_t code = 0; code < m_wentDown.size(); ++code) {
        if (!m_wentDown[code])
            continue;
        keys.m_keys[code] = 1;
        keys.m_previousKeys[code] = 0;
    }
    m_wentDown.clear();
}

GenericMouse::GenericMouse(InputManager* owner) : m_owner(owner)
{
    MouseState& mouse = mouseState();
    mouse.m_buttonStates.assign(3, BUTTON_STATE_NONE);
    mouse.m_previousButtonStates.assign(3, BUTTON_STATE_NONE);
    mouse.m_axisStates.assign(3, 0);
    mouse.m_previousAxisStates.assign(3, 0);
    mouse.m_relativeAxisStates.assign(3, 0);
    mouse.m_buttonNames = buttonNames(3);
}

void GenericMouse::reset()
{
    // A button still held is no new click once the reset has cleared the
    // states it steps from.
    MouseState& mouse = mouseState();
    ButtonStateList buttons = mouse.m_buttonStates;
    ButtonStateList previous = mouse.m_previousButtonStates;
    Mouse::reset();
    mouse.m_buttonStates.swap(buttons);
    mouse.m_previousButtonStates.swap(previous);
    std::fill(m_pendingButtons.begin(), m_pendingButtons.end(), 0);
}

void GenericMouse::setButton(int button, bool down)
{
    if (button >= 0 && button < 3) {
        if (down && !m_pendingButtons[button]) {
            m_wentDown[button] = 1;
            if (m_pressedButton < 0) {
                m_pressedButton = button;
                m_axesAtPress[0] = m_pendingAxes[0];
                m_axesAtPress[1] = m_pendingAxes[1];
            }
        }
        m_pendingButtons[button] = down ? 1 : 0;
    }
    m_event.third = button;
    m_event.kind = down ? InputEvent::KIND_MOUSE_DOWN : InputEvent::KIND_MOUSE_UP;
    pass(m_owner, m_event);
}

void GenericMouse::releaseAll()
{
    for (std::size_t button = 0; button < m_pendingButtons.size(); ++button)
        if (m_pendingButtons[button])
            buttonUp(static_cast<int>(button));
}

void GenericMouse::move(int x, int y)
{
    m_pendingAxes[0] = x;
    m_pendingAxes[1] = y;
    send();
}

void GenericMouse::moveRelative(int dx, int dy)
{
    m_pendingAxes[0] += dx;
    m_pendingAxes[1] += dy;
    send();
}

void GenericMouse::send()
{
    m_moved = true;
    m_movedAfterPress = m_movedAfterPress || m_pressedButton >= 0;
    m_event.first = m_pendingAxes[0];
    m_event.second = m_pendingAxes[1];
    m_event.kind = InputEvent::KIND_MOUSE_MOVE;
    pass(m_owner, m_event);
}

void GenericMouse::poll()
{
    MouseState& mouse = mouseState();
    stepButtonStates(mouse.m_buttonStates, mouse.m_previousButtonStates, m_pendingButtons, m_wentDown);
    m_pendingAxes[2] = 0;
    const std::size_t pressed = std::size_t(m_pressedButton);
    // A press after a release of the same poll shows only at the next poll:
    // the motion after it waits for it, this frame ends where it went down.
    const bool heldBack = m_movedAfterPress && pressed < m_wentDown.size() && m_wentDown[pressed];
    mouse.m_unchanged = !m_moved;
    if (m_moved) {
        mouse.m_previousAxisStates = mouse.m_axisStates;
        mouse.m_axisStates.assign(m_pendingAxes, m_pendingAxes + 3);
        if (heldBack) {
            mouse.m_axisStates[0] = m_axesAtPress[0];
            mouse.m_axisStates[1] = m_axesAtPress[1];
            mouse.m_unchanged = mouse.m_axisStates == mouse.m_previousAxisStates;
        }
        mouse.m_relativeAxisStates[0] = mouse.m_axisStates[0] - mouse.m_previousAxisStates[0];
        mouse.m_relativeAxisStates[1] = mouse.m_axisStates[1] - mouse.m_previousAxisStates[1];
        m_moved = heldBack;
    } else {
        mouse.m_previousAxisStates = mouse.m_axisStates;
        std::fill(mouse.m_relativeAxisStates.begin(), mouse.m_relativeAxisStates.end(), 0);
    }
    // Only a press shown as going down in this frame splits its motion; one
    // held back keeps its place and its motion for the next poll.
    mouse.m_axisStatesAtPress.clear();
    if (heldBack)
        return;
    if (m_movedAfterPress && pressed < mouse.m_buttonStates.size() &&
        mouse.m_buttonStates[pressed] == BUTTON_STATE_DOWN && mouse.m_axisStates.size() >= 2) {
        mouse.m_axisStatesAtPress = mouse.m_axisStates;
        mouse.m_axisStatesAtPress[0] = m_axesAtPress[0];
        mouse.m_axisStatesAtPress[1] = m_axesAtPress[1];
    }
    m_pressedButton = -1;
    m_movedAfterPress = false;
}

GenericJoystick::GenericJoystick(int index, InputManager* owner, int buttonCount)
    : Joystick(quarn::core::Identifier("joystick" + std::to_string(index))), m_owner(owner)
{
    const int buttons = buttonCount > 0 ? buttonCount : DEFAULT_BUTTON_COUNT;
    m_pendingButtons.assign(static_cast<std::size_t>(buttons), 0);
    JoystickState& pad = joystickState();
    pad.m_buttonStates.assign(static_cast<std::size_t>(buttons), BUTTON_STATE_NONE);
    pad.m_previousButtonStates.assign(static_cast<std::size_t>(buttons), BUTTON_STATE_NONE);
    pad.m_buttonNames = buttonNames(buttons);
    pad.m_axes.assign(AXIS_COUNT, 0.0);
    pad.m_axisFactors.assign(AXIS_COUNT, 1.0);
}

void GenericJoystick::setPendingButton(std::size_t index, bool down)
{
    if (index >= m_pendingButtons.size())
        return;
    if (m_wentDown.size() < m_pendingButtons.size())
        m_wentDown.resize(m_pendingButtons.size(), 0);
    if (down && !m_pendingButtons[index])
        m_wentDown[index] = 1;
    m_pendingButtons[index] = down ? 1 : 0;
}

void GenericJoystick::poll()
{
    JoystickState& pad = joystickState();
    stepButtonStates(pad.m_buttonStates, pad.m_previousButtonStates, m_pendingButtons, m_wentDown);
    pad.m_unchanged = !m_changed;
    if (m_changed) {
        // The back end writes every axis it knows on each report, so the
        // swap delivers the latest report.
        pad.m_axes.swap(m_pendingAxes);
        m_changed = false;
    }
}

} // namespace quarn::input
