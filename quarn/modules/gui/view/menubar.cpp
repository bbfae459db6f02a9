/*
 * Links a strip of buttons to drop-down menus by name. addMenu() makes the button and stores the
 * menu under that name, and menuButtonClicked() uses the clicked button's name to find the menu
 * again. The menu opened last is kept so that the next click or a press on the bar can hide it.
 */
#include "quarn/modules/gui/view/menubar.h"

#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

MenuBar::MenuBar(Style style) : Window(style) {}

void MenuBar::addMenu(Menu* menu)
{
    if (!menu || !getWindowModel())
        return;
    // Holds the menu for the whole call, before the map or the child list has it.
    MenuRefPtr held(menu);
    const std::string& name = menu->getName();
    const float w = menuTextWidth(name) + 50.0f;
    const float h = getWindowModel()->getHeight() - 2.0f;
    // Each button follows those of the menus already entered.
    float x = 0.0f;
    for (const auto& entry : m_menus)
        x += menuTextWidth(entry.first) + 50.0f;
    ButtonRefPtr button = createButtonWidthStyle(WindowRectangle::NO_BORDER, name, name, w, h);
    button->setTranslationXYZ(x, 0.0f, GuiManager::childZOffset());
    button->bind(commandevents::EVT_BUTTON,
                 GuiManager::createCallAction(quarn::reflect::Value(this), "menuButtonClicked"));
    addChild(button.get());
    m_menus.emplace(name, menu);
    menu->hide(true, true);
    addChild(menu);
}

void MenuBar::menuButtonClicked(const CommandEvent& event)
{
    // Must come first: openMenu() replaces m_openMenu, and the earlier menu would stay on screen.
    closeMenus();
    if (Window* button = event.getWindow())
        openMenu(button, button->getName());
}

void MenuBar::openMenu(Window* button, const std::string& name)
{
    auto found = m_menus.find(name);
    if (found == m_menus.end() || !button || !getWindowModel())
        return;
    m_openMenu = found->second;
    m_openMenu->hide(false, true);
    // Y grows upward, so a bar 20 high puts the menu at -20.
    m_openMenu->setTranslationXYZ(button->getTranslation().x, -getWindowModel()->getHeight(),
                                  GuiManager::childZOffset());
}

void MenuBar::closeMenus()
{
    if (m_openMenu)
        m_openMenu->hide(true, true);
}

void MenuBar::onLeftDown() { closeMenus(); }

} // namespace quarn::gui
