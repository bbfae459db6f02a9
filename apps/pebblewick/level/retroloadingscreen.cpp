/*
 * Moves the level through its loading states from the screen's own update: INITALIZING becomes
 * LOADING, and LOADINGCOMPLETE becomes ACTIVE, at which point the screen deactivates itself.
 */
#include "apps/pebblewick/level/retroloadingscreen.h"

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/loadingmode.h"
#include "apps/pebblewick/stage/stagemanager.h"

namespace quarn::pebblewick {

RetroLoadingScreen::RetroLoadingScreen(Level* level) : LevelScreen(level, "loadingscreen")
{
    m_shownWhileLoading = true;
}

RetroLoadingScreen::~RetroLoadingScreen() = default;

void RetroLoadingScreen::initLevel(const std::string& scriptFilename)
{
    LevelScreen::initLevel(scriptFilename);
    addFullScreenImage(PICTURE);
    // Undone by leaveLoadingMode in deinit, so the two calls must stay paired.
    enterLoadingMode(*this);
}

void RetroLoadingScreen::deinit()
{
    leaveLoadingMode(*this);
}

void RetroLoadingScreen::update(double time, double step)
{
    LevelScreen::update(time, step);
    Level* level = getLevel();
    if (!level)
        return;
    if (level->getState() == STAGE_LOADINGCOMPLETE) {
        level->disableInputControllers();
        level->enableInputControllers();
        level->setState(STAGE_ACTIVE);
        if (StageManager* manager = StageManager::instance())
            manager->deactivateStage(this);
    }
    // Tested after the completion branch, so a level set to LOADING here becomes ACTIVE in a later
    // update at the earliest.
    if (level->getState() == STAGE_INITALIZING)
        level->setState(STAGE_LOADING);
}

} // namespace quarn::pebblewick
