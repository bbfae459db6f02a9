/*
 * Has the active level's scenario load INTRO between stopping and finishing the cutscene.
 */
#include "apps/pebblewick/level/returntointrotask.h"

#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "apps/pebblewick/stage/stagemanager.h"

namespace quarn::pebblewick {

void ReturnToIntroTask::run()
{
    StageManager* manager = StageManager::instance();
    // An active level that does not implement LevelServices gives null here and counts as none.
    auto* level = manager ? dynamic_cast<LevelServices*>(manager->findActiveLevel()) : nullptr;
    Scenario* scenario = level ? level->getScenario() : nullptr;
    if (!scenario)
        return;
    scenario->stopCutscene(false);
    scenario->loadLevel(INTRO, "");
    scenario->finishCutscene();
}

} // namespace quarn::pebblewick
