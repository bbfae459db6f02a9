/*
 * Opens the in-game menu on Escape or on the pad's menu button. The message handler sorts messages
 * by type name and reads the button; both ways lead to openIngameMenu, which decides whether the
 * level allows the menu now and logs most refusals.
 */
#include "apps/pebblewick/level/levelinputcontroller.h"

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/core/logger.h"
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
        // The menu button is looked up in the mapped output, not in the raw state, so it means the
        // same button across pads. A message without its device goes through a default mapping.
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
    // A menu key the level turns away says why, since the player sees
    // nothing happen.
    const auto refuse = [](const char* reason) {
        QUARN_LOG(LOG_INFO) << "The in-game menu stays closed: " << reason << std::endl;
    };
    // The name alone is not enough: the stage must also report itself as an in-game menu before it
    // is activated.
    if (!menu || !menu->isIngameMenu() || !m_level)
        return refuse("no in-game menu stage");
    // Already open, so there is nothing to explain and no log line. This also covers Escape, which
    // is not checked for the pause.
    if (menu->isActive())
        return;
    const Scenario* scenario = m_level->getScenario();
    // A level without a scenario cannot be frozen and passes, whereas a missing world or player
    // below refuses the menu.
    if (scenario && scenario->isFrozen())
        return refuse("a cutscene holds the scenario");
    const WorldModel* world = m_level->getWorldModel();
    if (!world || !world->getPellix())
        return refuse("the level has no player");
    manager->activateStage(menu);
}

} // namespace quarn::pebblewick
