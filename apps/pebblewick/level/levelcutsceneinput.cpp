/*
 * Keeps one cutscene input controller among the level's input controllers and looks it up there on
 * each use instead of holding a pointer. It is installed disabled, and joins the logic updateables
 * only when it is set running.
 */
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/stage/cutsceneinputcontroller.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "quarn/logic/message/messagequeue.h"
#include "quarn/logic/message/messagetopicsubscriber.h"

namespace quarn::pebblewick {

namespace {

CutsceneInputController* findCutsceneInput(const Stage& stage)
{
    // Both the identifier and the class must match; a controller with the identifier but of
    // another class is passed over.
    for (const BaseInputControllerRefPtr& controller : stage.getInputControllers())
        if (controller->getIdentifier() == stage::INPUT_CUTSCENE)
            if (auto* input = dynamic_cast<CutsceneInputController*>(controller.get()))
                return input;
    return nullptr;
}

} // namespace

void Level::installCutsceneInput(Scenario&)
{
    if (findCutsceneInput(*this))
        return;
    // The player's cutscene state enables it; until then it hears nothing.
    quarn::core::RefPtr<CutsceneInputController> input(new CutsceneInputController);
    input->disable();
    addInputController(input.get());
}

void Level::setCutsceneInputRunning(bool running)
{
    CutsceneInputController* input = findCutsceneInput(*this);
    if (!input && running && getScenario()) {
        // The input controllers went with the level's input; make it again.
        installCutsceneInput(*getScenario());
        input = findCutsceneInput(*this);
    }
    // Still null when stopping without a controller, or when starting without a scenario; neither
    // is an error.
    if (!input)
        return;
    UpdateableComposite& logic = getLogicUpdateables();
    // The contains check keeps a repeated start from adding the controller twice. Stopping has no
    // such check and goes through each time.
    if (running && !logic.contains(input)) {
        input->setRunning(true);
        logic.addUpdateable(input);
    } else if (!running) {
        logic.removeUpdateable(input);
        input->setRunning(false);
    }
}

} // namespace quarn::pebblewick
