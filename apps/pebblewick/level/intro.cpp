/*
 * Puts a logo screen in front of the cutscene and marks it as initializing; without a stage
 * manager no screen is made, but the state still changes.
 */
#include "apps/pebblewick/level/intro.h"

#include "apps/pebblewick/level/logoscreen.h"
#include "apps/pebblewick/stage/stagemanager.h"

namespace quarn::pebblewick {

Intro::Intro(const std::string& name, const std::string& scriptFilename) : Cutscene(name, scriptFilename) {}

Intro::~Intro() = default;

void Intro::startLoading()
{
    if (StageManager* manager = StageManager::instance()) {
        LogoScreen* screen = new LogoScreen(this);
        manager->addStage(screen);
        manager->activateStage(screen);
    }
    setState(STAGE_INITALIZING);
}

} // namespace quarn::pebblewick
