#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/team.h"

namespace quarn::pebblewick {

// One line per screen, so screens join without touching the rest.
void BaseMenu::createScreens()
{
    m_teamScreen = MenuScreen::of(new Team(this));
}

} // namespace quarn::pebblewick
