#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/boardwidgets.h"
#include "apps/pebblewick/menu/gainments.h"
#include "apps/pebblewick/menu/selectlevel.h"
#include "apps/pebblewick/menu/team.h"
#include "apps/pebblewick/settings/settingsregistry.h"

namespace quarn::pebblewick {

// One line per screen, so screens join without touching the rest.
void BaseMenu::createScreens()
{
    m_teamScreen = MenuScreen::of(new Team(this));
    // The level board and the achievements belong to the episode only.
    if (kernel::Settings::registryMutable().getValue("game.name") != "episode1")
        return;
    m_selectLevelScreen = MenuScreen::of(new SelectLevel(this));
    m_gainmentsScreen = MenuScreen::of(new Gainments(this, boardwidgets::activePlayerProgress()));
}

} // namespace quarn::pebblewick
