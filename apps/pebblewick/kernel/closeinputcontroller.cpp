/*
 * Listens to the keyboard topic from construction on and closes the current kernel when F4 goes
 * down with Alt held.
 */
#include "apps/pebblewick/kernel/closeinputcontroller.h"

#include "apps/pebblewick/kernel/kernel.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/messagebindings.h"
#include "quarn/logic/message/messagetype.h"

namespace quarn::pebblewick::kernel {

CloseInputController::CloseInputController()
{
    registerTopic(quarn::input::MessageKeyboardInputBinding::TOPIC);
}

void CloseInputController::receive(quarn::logic::message::Message* message)
{
    // Other message types, and a null message, give null here and are ignored.
    auto* key = dynamic_cast<quarn::input::KeyboardMessage*>(message);
    if (!key || !key->getMessageType() || key->getMessageType()->typeName() != "keydown")
        return;
    if (key->m_state.keyCode == KEY_F4 && key->m_alt && Kernel::instance())
        Kernel::instance()->closeApp();
}

} // namespace quarn::pebblewick::kernel
