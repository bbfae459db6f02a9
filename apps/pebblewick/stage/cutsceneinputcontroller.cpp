#include "apps/pebblewick/stage/cutsceneinputcontroller.h"

#include <string>

#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/input/inputdevice.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/joystickmapping.h"
#include "quarn/logic/message/messagetype.h"

namespace quarn::pebblewick {

namespace {

// The pad's skip buttons, as logical buttons counted from 0.
bool padSkips(const quarn::input::JoystickMessage& pad)
{
    quarn::input::JoystickMapping::Output out;
    if (pad.m_joystick)
        pad.m_joystick->mapping().apply(pad.m_state, out);
    else
        quarn::input::JoystickMapping().apply(pad.m_state, out);
    return out.buttons[1] || out.buttons[2] || out.buttons[7];
}

} // namespace

CutsceneInputController::CutsceneInputController() : BaseInputController(stage::INPUT_CUTSCENE)
{
    getSubscriber().setEnabled(false);
}

void CutsceneInputController::setRunning(bool running)
{
    // Keys pressed while no cutscene ran were for others (the Esc that
    // closed a menu screen): the cutscene that starts now must not take
    // them for its skip.
    getSubscriber().queue().clear();
    getSubscriber().setEnabled(running);
}

void CutsceneInputController::handleMessage(quarn::logic::message::Message* message)
{
    if (!message || !message->getMessageType())
        return;
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
    if (!stage || stage->isPaused())
        return;
    // Only a level has a director; other stages have nothing to continue.
    auto* level = dynamic_cast<LevelServices*>(stage);
    Scenario* scenario = level ? level->getScenario() : nullptr;
    if (!scenario)
        return;

    const std::string& type = message->getMessageType()->typeName();
    if (type == "keydown") {
        const auto* key = dynamic_cast<quarn::input::KeyboardMessage*>(message);
        const int code = key ? key->getState().keyCode : -1;
        if (code == KEY_SPACE)
            continueCutscene(*scenario);
        else if (code == KEY_ESCAPE && level->getLevelTime() > ESCAPE_GRACE)
            skipCutscene(*scenario);
    } else if (type == "mousedown") {
        continueCutscene(*scenario);
    } else if (type == "joystickdown") {
        const auto* pad = dynamic_cast<quarn::input::JoystickMessage*>(message);
        if (pad && padSkips(*pad))
            skipCutscene(*scenario);
        else
            continueCutscene(*scenario);
    }
}

void CutsceneInputController::continueCutscene(Scenario& scenario)
{
    scenario.releaseBlocker();
}

void CutsceneInputController::skipCutscene(Scenario& scenario)
{
    scenario.skipCutscene();
}

} // namespace quarn::pebblewick
