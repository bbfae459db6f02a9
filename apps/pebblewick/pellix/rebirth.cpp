/*
 * Finds the player's level and carries out the rebirth that the player's states ask for; a step
 * whose level, world or bars are missing is skipped.
 */
#include "apps/pebblewick/pellix/rebirth.h"

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"

namespace quarn::pebblewick::pellix {

LevelServices* playerLevel()
{
    if (LevelServices* current = LevelServices::current())
        return current;
    settings::StageControl* control = settings::StageControl::instance();
    return control ? dynamic_cast<LevelServices*>(control->getActiveLevel()) : nullptr;
}

void darkenScreen()
{
    LevelServices* level = playerLevel();
    Scenario* scenario = level ? level->getScenario() : nullptr;
    if (BarController* bars = scenario ? scenario->getBarController() : nullptr)
        bars->setFadeAlpha(1.0f);
}

void rebirth(Pellix& player)
{
    playSoundOnNode(player.getNode(), "sounds.pellix.rebirth");
    // The player's own world comes first; the level's serves only when the player has none.
    WorldModel* world = player.getWorldModel();
    if (!world && playerLevel())
        world = playerLevel()->getWorldModel();
    if (world)
        world->restoreLast();
    // The level and its bars are looked up anew here, so nothing fetched before the restore is
    // used after it.
    darkenScreen();
}

} // namespace quarn::pebblewick::pellix
