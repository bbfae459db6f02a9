/*
 * Builds the menu's screens and wires what some of them do on opening and leaving. The default
 * font is set first, so that the windows the screens create afterwards find it in place. Two
 * further screens are built for one game name; for other names the method returns before them.
 */
#include <algorithm>
#include <cmath>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/controls.h"
#include "apps/pebblewick/menu/options.h"
#include "apps/pebblewick/menu/optionsfile.h"
#include "apps/pebblewick/menu/boardwidgets.h"
#include "apps/pebblewick/menu/gainments.h"
#include "apps/pebblewick/menu/selectlevel.h"
#include "apps/pebblewick/menu/team.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick {

namespace {

// A font that fails to load is logged and skipped, which leaves the default font that was set
// before.
void useMenuFont(unsigned size)
{
    try {
        quarn::gui::GuiManager::setDefaultFont(
            quarn::graphics::Font::loadFromFile(BaseMenu::FONT_FILE, size).get());
    } catch (const quarn::core::Exception& error) {
        QUARN_LOG(LOG_WARNING) << "Menu font at " << size << " not loaded: " << error.getMessage()
                               << std::endl;
    }
}

} // namespace

// One line per screen, so screens join without touching the rest.
void BaseMenu::createScreens()
{
    // Whole pixels, at least 1: a unit of 0.53 gives 21.2, cut to 21, while 0.02 gives 0.8, cut to
    // 0 and raised to 1.
    useMenuFont(static_cast<unsigned>(std::max(1.0f, std::trunc(40.0f * unit()))));

    m_controlsScreen = MenuScreen::of(new Controls(this)).onBack([this] { m_controlsScreen.as<Controls>()->applyChanges(); });
    m_teamScreen = MenuScreen::of(new Team(this));
    // Saved at every close, Esc included: the game may quit from the menu.
    m_optionsScreen = MenuScreen::of(new Options(this)).onOpen([this] { m_optionsScreen.as<Options>()->updateFromSettings(kernel::Settings::instance()); }).onBack([] { saveOptionsFile(); });

    if (kernel::Settings::registryMutable().getValue("game.name") != "episode1")
        return;
    m_selectLevelScreen = MenuScreen::of(new SelectLevel(this));
    m_gainmentsScreen = MenuScreen::of(new Gainments(this, boardwidgets::activePlayerProgress()));
}

} // namespace quarn::pebblewick
