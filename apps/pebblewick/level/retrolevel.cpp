/*
 * A level with its own start-up: it loads under a RetroLoadingScreen and shows no statistics.
 */
#include "apps/pebblewick/level/retrolevel.h"

#include "apps/pebblewick/level/retroloadingscreen.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/stage/stagemanager.h"

namespace quarn::pebblewick {

RetroLevel::RetroLevel(const std::string& name, const std::string& scriptFilename)
    : Level(name, scriptFilename)
{
    setStatisticsVisible(false);
}

RetroLevel::~RetroLevel() = default;

void RetroLevel::initLevel(const std::string& scriptFilename)
{
    // Calls Stage directly, so any set-up in Level's own initLevel is passed over.
    Stage::initLevel(scriptFilename);
}

void RetroLevel::startLoading()
{
    if (StageManager* manager = StageManager::instance()) {
        RetroLoadingScreen* screen = new RetroLoadingScreen(this);
        manager->addStage(screen);
        manager->activateStage(screen);
    }
    // Set even without a stage manager, and after the loading screen has been activated.
    setState(STAGE_INITALIZING);
}

void RetroLevel::initPlayerProfile(persistence::PlayerProfile*)
{
    // The profile passed in is ignored; only the player's progress, if there is one, is told of
    // the start.
    if (pellix::PlayerProgress* progress = getPlayerProgress())
        progress->startLevel(*this);
}

} // namespace quarn::pebblewick
