#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/controls.h"
#include "apps/pebblewick/menu/options.h"
#include "apps/pebblewick/menu/optionsfile.h"
#include "apps/pebblewick/menu/team.h"
#include "apps/pebblewick/kernel/settings.h"

namespace quarn::pebblewick {

// One line per screen, so screens join without touching the rest.
void BaseMenu::createScreens()
{
    m_teamScreen = MenuScreen::of(new Team(this));
    m_controlsScreen = MenuScreen::of(new Controls(this)).onBack([this] { m_controlsScreen.as<Controls>()->applyChanges(); });
    m_optionsScreen = MenuScreen::of(new Options(this)).onOpen([this] { m_optionsScreen.as<Options>()->updateFromSettings(kernel::Settings::instance()); }).onBack([] { saveOptionsFile(); });
}

} // namespace quarn::pebblewick
