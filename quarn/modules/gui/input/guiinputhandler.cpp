/*
 * Passes raw input events straight to the manager and the focus window. Unlike the topic route it
 * uses no clock: a repeat is delivered whenever it arrives, provided the key's press was seen.
 */
#include "quarn/modules/gui/input/guiinputhandler.h"

#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/input/guiinputcontroller.h"

namespace quarn::gui {

void GuiInputHandler::handleInputEvent(const quarn::input::InputEvent& event)
{
    using quarn::input::InputEvent;
    if (!m_manager)
        return;
    switch (event.kind) {
    case InputEvent::KIND_KEY_DOWN:
        // A second field of 0 marks a fresh press, other values a repeat. If key 27 arrives first
        // with 1 it is ignored; after a 0 it is delivered both times.
        if (event.second == 0)
            m_pressedKeys.insert(event.first);
        else if (!m_pressedKeys.contains(event.first))
            break;
        GuiInputController::deliverKey(event.first);
        break;
    case InputEvent::KIND_KEY_UP: m_pressedKeys.erase(event.first); break;
    case InputEvent::KIND_MOUSE_DOWN:
    case InputEvent::KIND_MOUSE_UP:
        // The button's index travels in the third field.
        if (event.third == 0)
            m_manager->setLeftMouseButton(event.kind == InputEvent::KIND_MOUSE_DOWN);
        break;
    case InputEvent::KIND_MOUSE_MOVE: {
        int width = 0;
        int height = 0;
        m_manager->screenSize(width, height);
        m_manager->handleMouseMove(event.first, event.second, width, height);
        break;
    }
    default:
        break;
    }
}

} // namespace quarn::gui
