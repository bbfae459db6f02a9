#include "apps/pebblewick/scenario/cleanuptask.h"

#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick {

void CleanUpTask::execute()
{
    Scenario* scenario = m_target;
    if (!scenario)
        return;
    ScenarioLevel* level = scenario->getLevel();
    scenario->getBarController()->setFadeAlpha(0.0f);
    // The level does the player's part (camera controller back on the level
    // camera, its zoom, the animations stopped) and skips it without one.
    if (level)
        level->restorePlayerView();
    scenario->removeControllers();
    if (quarn::objects::Camera* camera = level ? level->getLevelCamera() : nullptr)
        camera->setTarget(nullptr);
    scenario->removeCutsceneInput();
}

} // namespace quarn::pebblewick
