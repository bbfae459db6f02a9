/*
 * Turns a released key, mouse button or pad button into a call of the screen's onContinue and
 * drops other messages, as well as those without a type.
 */
#include "apps/pebblewick/level/levelscreeninputcontroller.h"

#include <string>

#include "apps/pebblewick/level/levelscreen.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "quarn/logic/message/message.h"
#include "quarn/logic/message/messagetype.h"

namespace quarn::pebblewick {

LevelScreenInputController::LevelScreenInputController(LevelScreen* screen)
    : BaseInputController(stage::INPUT_LEVELSCREEN), m_screen(screen)
{
}

void LevelScreenInputController::handleMessage(quarn::logic::message::Message* message)
{
    if (!message || !message->getMessageType() || !m_screen)
        return;
    const std::string& type = message->getMessageType()->typeName();
    // The release is matched and not the press, so a keydown message leaves the screen as it is.
    if (type == "keyup" || type == "mouseup" || type == "joystickup")
        m_screen->onContinue();
}

} // namespace quarn::pebblewick
