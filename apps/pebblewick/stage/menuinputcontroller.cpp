/*
 * Translates queued keyboard, mouse and pad messages into calls on a menu: focus moves, going back
 * and switches of the mouse mode. Activation has no menu call of its own; it becomes a left press
 * or release on the generic mouse, so each press needs a later release message to end it. Pad
 * messages go through the joystick's mapping first, so the code tests logical buttons and axes
 * rather than the device's own numbers.
 */
#include "apps/pebblewick/stage/menuinputcontroller.h"

#include <cmath>
#include <string>

#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/menukeys.h"
#include "apps/pebblewick/stage/menunavigation.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputdevice.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/joystickmapping.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick {

namespace {

// Keeps the pad's back buttons from leaving the menu while a modal window is up.
bool isModalWindowShown()
{
    return quarn::gui::GuiManager::getInstance().getModalWindow() != nullptr;
}

} // namespace

MenuInputController::MenuInputController(MenuNavigation* menu) : BaseInputController(stage::INPUT_MENU), m_menu(menu)
{
}

void MenuInputController::simulateMouseButton(bool pressed)
{
    quarn::input::GenericMouse* mouse = quarn::input::InputManager::getOrCreateInstance().getGenericMouse();
    if (!mouse)
        return;
    if (pressed)
        mouse->buttonDown(0);
    else
        mouse->buttonUp(0);
}

void MenuInputController::handleMessage(quarn::logic::message::Message* message)
{
    // A message that arrives while suspended is dropped for good, since update has already taken
    // it off the queue.
    if (m_suspended || !message || !m_menu)
        return;
    const std::string& type = message->getMessageType() ? message->getMessageType()->typeName() : std::string();
    if (dynamic_cast<quarn::input::JoystickMessage*>(message))
        handleJoystick(*message, type);
    if (type == "keydown") {
        const auto* key = dynamic_cast<quarn::input::KeyboardMessage*>(message);
        if (!key)
            return;
        // Any key press, even one the menu has no use for, ends the mouse mode before the key is
        // looked at.
        m_menu->setMouseMode(false);
        const int code = key->getState().keyCode;
        if (menukeys::isClickKey(code))
            simulateMouseButton(true);
        else if (const int direction = menukeys::directionOfKey(code); direction >= 0)
            m_menu->navigate(direction);
    } else if (type == "keyup") {
        const auto* key = dynamic_cast<quarn::input::KeyboardMessage*>(message);
        if (key && menukeys::isClickKey(key->getState().keyCode))
            simulateMouseButton(false);
    } else if (type == "mousemove") {
        const auto* mouse = dynamic_cast<quarn::input::MouseMessage*>(message);
        const auto& axes = mouse ? mouse->getState().getAxisStates() : quarn::input::AxisStateList();
        if (axes.size() < 2)
            return;
        const float x = static_cast<float>(axes[0]);
        const float y = static_cast<float>(axes[1]);
        // Only a changed position counts as mouse use. A message that repeats the last coordinates
        // leaves the mode alone, so it cannot undo a switch made by a key or the pad.
        if (x != m_lastMouseX || y != m_lastMouseY) {
            m_lastMouseX = x;
            m_lastMouseY = y;
            m_menu->setMouseMode(true);
        }
    }
}

void MenuInputController::handleJoystick(quarn::logic::message::Message& message, const std::string& type)
{
    // The cast is unchecked; handleMessage calls this only after its dynamic_cast to the same type
    // has succeeded.
    auto& pad = static_cast<quarn::input::JoystickMessage&>(message);
    quarn::input::JoystickMapping::Output out;
    if (pad.m_joystick)
        pad.m_joystick->mapping().apply(pad.m_state, out);
    else
        quarn::input::JoystickMapping().apply(pad.m_state, out);
    if (type == "joystick") {
        const double x = out.axes[0];
        const double y = out.axes[1];
        if (std::fabs(x) > 0.5 || std::fabs(y) > 0.5)
            m_menu->setMouseMode(false);
        // One deflection gives one step, and x is tested before y. With x = 0.7 and y = 0.9 the
        // focus moves right once; further messages at that position do nothing until both axes
        // have dropped below 0.5.
        if (!m_stickHeld) {
            if (x > 0.5)
                m_menu->navigate(3);
            else if (x < -0.5)
                m_menu->navigate(2);
            else if (y > 0.5)
                m_menu->navigate(1);
            else if (y < -0.5)
                m_menu->navigate(0);
        }
        m_stickHeld = std::fabs(x) >= 0.5 || std::fabs(y) >= 0.5;
    } else if (type == "joystickdown") {
        m_menu->setMouseMode(false);
        // The output carries the state of all logical buttons, not just the one that caused the
        // message, so the order of the tests decides. With 11 and 0 both down, the focus moves
        // down and no click is made.
        if (out.buttons[11])
            m_menu->navigate(1);
        else if (out.buttons[10])
            m_menu->navigate(0);
        else if (out.buttons[12])
            m_menu->navigate(2);
        else if (out.buttons[13])
            m_menu->navigate(3);
        else if (out.buttons[0])
            simulateMouseButton(true);
        else if ((out.buttons[1] || out.buttons[3] || out.buttons[7]) && !isModalWindowShown())
            m_menu->back();
    } else if (type == "joystickup") {
        // The mapping counts a button released this frame as held, so the
        // activate button's own state decides.
        const quarn::input::JoystickMapping mapping =
            pad.m_joystick ? pad.m_joystick->mapping() : quarn::input::JoystickMapping();
        // Logical button 0 translated to the device's own index. A negative index, or one past the
        // end of the state list, counts as not held.
        const int button = mapping.m_buttons[0];
        const auto& states = pad.m_state.m_buttonStates;
        const bool held = button >= 0 && std::size_t(button) < states.size() &&
                          (states[std::size_t(button)] == quarn::input::MouseState::BUTTON_STATE_DOWN ||
                           states[std::size_t(button)] == quarn::input::MouseState::BUTTON_STATE_PRESSED);
        // Letting go of another button while the activate button stays down must not end the
        // click, so the release waits until that button itself is up.
        if (!held)
            simulateMouseButton(false);
    }
}

} // namespace quarn::pebblewick
