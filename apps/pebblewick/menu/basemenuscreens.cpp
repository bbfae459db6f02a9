#include <cmath>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/team.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick {

namespace {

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
    useMenuFont(static_cast<unsigned>(std::max(1.0f, std::trunc(40.0f * unit()))));

    m_teamScreen = MenuScreen::of(new Team(this));

    if (kernel::Settings::registryMutable().getValue("game.name") != "episode1")
        return;
}

} // namespace quarn::pebblewick
