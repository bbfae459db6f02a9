/*
 * Ends a cutscene in one of two ways: while it is still playing, player, bars, clock and camera
 * are given back step by step; otherwise a CleanUpTask restores the view at once. Both ways then
 * stop the cutscene and start the first pending one.
 */
#include "apps/pebblewick/scenario/endcutscenetask.h"

#include <string>

#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/cleanuptask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "quarn/core/logger.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick {

EndCutsceneTask::EndCutsceneTask(Scenario* scenario, double time) : ScenarioTask(scenario, time)
{
    m_runOnClear = true;
}

void EndCutsceneTask::execute()
{
    Scenario* scenario = m_target;
    if (!scenario || scenario->isLooping())
        return;
    ScenarioLevel* level = scenario->getLevel();
    if (scenario->isPlaying()) {
        // The level releases the player and turns the antagonist back to
        // it; without either it skips those steps.
        if (level)
            level->releasePlayer(scenario->getSavedLookAtMode());
        scenario->setFrozen(false);
        BarController* bars = scenario->getBarController();
        // The height shown at this moment becomes the set height before the bars are switched off,
        // so the two agree.
        bars->setBarHeight(bars->getShownHeight());
        bars->setShown(false);
        if (level) {
            level->setDirectorTimeFactor(1.0);
            if (quarn::objects::Camera* camera = level->getLevelCamera())
                camera->setFov(scenario->getSavedFov());
        }
        scenario->removeCutsceneInput();
    } else {
        quarn::core::RefPtr<CleanUpTask> cleanUp(new CleanUpTask(scenario));
        cleanUp->execute();
    }
    // Must come before the next cutscene starts, or it would stop that one.
    scenario->stopCutscene(true);
    std::list<std::string>& pending = scenario->getPendingCutscenes();
    if (!pending.empty()) {
        // A copy, because pop_front destroys the string. With "a" and "b" pending, "a" plays now
        // and "b" stays in the list.
        const std::string name = pending.front();
        pending.pop_front();
        scenario->playCutscene(name);
        QUARN_LOG(LOG_INFO) << "Play cutscene: " << name << std::endl;
    }
}

} // namespace quarn::pebblewick
