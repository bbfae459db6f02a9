#include "apps/pebblewick/level/levelinputcontroller.h"

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/input/inputdevice.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/joystickmapping.h"
#include "quarn/logic/message/messagetype.h"

namespace quarn::pebblewick {

LevelInputController::LevelInputController(Level* level)
    : BaseInputController(stage::INPUT_LEVEL), m_level(level)
{
}

void LevelInputController::handleMessage(quarn::logic::message::Message* message)
{
    if (!message || !message->getMessageType())
        return;
    const std::string& type = message->getMessageType()->typeName();
    if (type == "keydown") {
        const auto* key = dynamic_cast<quarn::input::KeyboardMessage*>(message);
        if (key && key->getState().keyCode == KEY_ESCAPE)
            openIngameMenu();
    } else if (type == "joystickdown") {
        const auto* pad = dynamic_cast<quarn::input::JoystickMessage*>(message);
        if (!pad)
            return;
        quarn::input::JoystickMapping::Output out;
        if (pad->m_joystick)
            pad->m_joystick->mapping().apply(pad->m_state, out);
        else
            quarn::input::JoystickMapping().apply(pad->m_state, out);
        // Only the pad checks the pause: the menu leaves on the same button,
        // and that press must not open it again over the paused level.
        if (out.buttons[PAD_MENU_BUTTON] && !(m_level && m_level->isPaused()))
            openIngameMenu();
    }
}

void LevelInputController::openIngameMenu()
{
    StageManager* manager = StageManager::instance();
    Stage* menu = manager ? manager->getStageByName("IngameMenu") : nullptr;
    if (!menu || !menu->isIngameMenu() || menu->isActive() || !m_level)
        return;
    const Scenario* scenario = m_level->getScenario();
    if (scenario && scenario->isFrozen())
        return;
    const WorldModel* world = m_level->getWorldModel();
    if (!world || !world->getPellix())
        return;
    manager->activateStage(menu);
}

} // namespace quarn::pebblewick
