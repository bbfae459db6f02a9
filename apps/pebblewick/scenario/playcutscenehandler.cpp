/*
 * Lets the living player set off an item, then starts the cutscene the item names and backs the
 * world up.
 */
#include "apps/pebblewick/scenario/playcutscenehandler.h"

#include <string>

#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariolevel.h"

namespace quarn::pebblewick {

bool PlayCutsceneHandler::canTrigger(Trigger*, Entity* entity)
{
    ScenarioLevel* level = ScenarioLevel::current();
    return level && level->isPlayer(entity) && !level->isPlayerDead();
}

void PlayCutsceneHandler::trigger(Trigger* trigger, Entity* entity)
{
    ScenarioLevel* level = ScenarioLevel::current();
    std::string name;
    if (!level || !level->isPlayer(entity) || !level->isItem(trigger, name))
        return;
    // An item with an empty name plays nothing but still leads to the backup.
    if (!name.empty()) {
        if (Scenario* scenario = level->getDirector()) {
            // Cleared first, so that the clearing cannot touch what the new cutscene schedules.
            scenario->clearScheduler(true);
            scenario->playCutscene(name);
        }
    }
    // A later restart resumes after the item.
    level->backupWorld();
}

} // namespace quarn::pebblewick
