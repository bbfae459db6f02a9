/*
 * Puts up one picture with a back button whose click runs back(), which passes the request on to
 * the menu.
 */
#include "apps/pebblewick/menu/team.h"

#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick {

Team::Team(BaseMenu* menu) : m_menu(menu)
{
    const float s = BaseMenu::unit();
    m_window = quarn::gui::Window::createWindowWidthStyle(quarn::gui::WindowRectangle::NO_BORDER, "Credits",
                                                          "Credits", 2048.0f * s, 2048.0f * s);
    m_window->setTranslationXYZ(0.0f, -200.0f * s, 10.0f);
    m_window->setTexture(quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(
        "textures.menu.team.map"));

    // The position goes in unscaled, as createStickerButton multiplies it by BaseMenu::unit()
    // itself; scaling it here too would apply the factor twice.
    m_backButton = createStickerButton(menu, "back", m_window.get(), 600.0f, -1105.0f);
    m_backButton->bind(quarn::gui::commandevents::EVT_BUTTON,
                       quarn::gui::GuiManager::createCallAction(quarn::reflect::Value(this), "back"));
    addElement(m_backButton.get());
}

Team::~Team()
{
    // The button is let go before the window that is its parent.
    m_backButton = nullptr;
    m_window = nullptr;
}

void Team::back(const quarn::gui::CommandEvent&)
{
    // Without a menu the click does nothing.
    if (m_menu)
        m_menu->back();
}

void Team::navigate(int)
{
    focusCurrent();
}

} // namespace quarn::pebblewick
