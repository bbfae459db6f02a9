/*
 * Switches between loading a level and playing it: entering turns vsync off, unregisters the
 * screen's resource provider and disables the sleep on lost focus, while leaving sets vsync and
 * that sleep again and removes the screen.
 */
#include "apps/pebblewick/level/loadingmode.h"

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/kernel/sleeponfocuslosthook.h"
#include "apps/pebblewick/level/levelscreen.h"
#include "apps/pebblewick/settings/displaysettings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"

namespace quarn::pebblewick {

void enterLoadingMode(LevelScreen& screen)
{
    if (quarn::graphics::Display::isDisplayOpen())
        quarn::graphics::Display::instance().setVSync(quarn::graphics::DisplayMode::VSYNC_OFF);
    quarn::assets::ResourceManager::instance().unregisterProvider(screen.getResourceProvider());
    kernel::SleepOnFocusLostHook::instance().setEnabled(false);
}

void leaveLoadingMode(LevelScreen& screen)
{
    // The mode is read from the settings now, so a change made during loading counts.
    if (quarn::graphics::Display::isDisplayOpen())
        quarn::graphics::Display::instance().setVSync(settings::DisplaySettings::parseVSyncMode(
            kernel::Settings::registryMutable().getValue("display.vsync")));
    // The qualified call skips virtual dispatch, so a derived screen's deinit is not entered from
    // here.
    screen.LevelScreen::deinit();
    // The deactivation queue still holds the screen while this runs.
    if (StageManager* manager = StageManager::instance())
        manager->removeStage(&screen);
    kernel::SleepOnFocusLostHook::instance().setEnabled(true);
}

} // namespace quarn::pebblewick
