/*
 * Turns raw input events directly into menu calls, with no message queue in between. Activation by
 * key or pad becomes a left press on the generic mouse through MenuInputController, and the
 * matching up event releases it. Other kinds of event are ignored.
 */
#include "apps/pebblewick/stage/menuinputhandler.h"

#include "apps/pebblewick/stage/menuinputcontroller.h"
#include "apps/pebblewick/stage/menukeys.h"
#include "apps/pebblewick/stage/menunavigation.h"

namespace quarn::pebblewick {

void MenuInputHandler::handleInputEvent(const quarn::input::InputEvent& event)
{
    if (m_suspended || !m_menu)
        return;
    using quarn::input::InputEvent;
    switch (event.kind) {
    case InputEvent::KIND_KEY_DOWN:
        if (menukeys::isClickKey(event.first))
            MenuInputController::simulateMouseButton(true);
        else if (const int direction = menukeys::directionOfKey(event.first); direction >= 0)
            m_menu->navigate(direction);
        break;
    case InputEvent::KIND_KEY_UP:
        if (menukeys::isClickKey(event.first))
            MenuInputController::simulateMouseButton(false);
        break;
    case InputEvent::KIND_MOUSE_MOVE:
        // Every move event switches the mouse mode on; no earlier position is compared here.
        m_menu->setMouseMode(true);
        break;
    case InputEvent::KIND_JOYSTICK_DOWN:
        m_menu->setMouseMode(false);
        // The event names the one button that went down, so other buttons held at the same time do
        // not affect the choice.
        switch (event.third) {
        case 0:
            MenuInputController::simulateMouseButton(true);
            break;
        case 1:
        case 3:
        case 7:
            m_menu->back();
            break;
        case 10:
            m_menu->navigate(0);
            break;
        case 11:
            m_menu->navigate(1);
            break;
        case 12:
            m_menu->navigate(2);
            break;
        case 13:
            m_menu->navigate(3);
            break;
        default:
            break;
        }
        break;
    case InputEvent::KIND_JOYSTICK_UP:
        // Only button 0 started a click, so only its release may end one.
        if (event.third == 0)
            MenuInputController::simulateMouseButton(false);
        break;
    default:
        break;
    }
}

} // namespace quarn::pebblewick
