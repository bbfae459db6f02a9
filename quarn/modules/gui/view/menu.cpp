/*
 * Builds a column of button items, sizes it to the widest text and passes clicks on as menu
 * events. An item's name is its label narrowed, and that name, widened again, is what layoutItems
 * measures and what the event carries. After items are added layoutItems has to run, since the row
 * positions and the menu's height depend on their count.
 */
#include "quarn/modules/gui/view/menu.h"

#include <algorithm>

#include "quarn/core/stringutils.h"
#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/modules/gui/view/menubar.h"

namespace quarn::gui {

namespace {

std::string narrowLabel(const std::u16string& label)
{
    return quarn::core::narrow(std::wstring(label.begin(), label.end()));
}

std::u16string widenName(const std::string& name)
{
    const std::wstring wide = quarn::core::widen(name);
    std::u16string text;
    text.reserve(wide.size());
    for (wchar_t c : wide)
        text.push_back(char16_t(c));
    return text;
}

} // namespace

float menuTextWidth(const std::string& name)
{
    GuiText measure;
    measure.setFont(GuiManager::defaultFont());
    return float(measure.textWidth(widenName(name)));
}

Menu::Menu(Style style) : Window(style) { addEventType(commandevents::EVT_MENU); }

Menu::Menu(const std::string& name, Style style) : Menu(style) { setName(name); }

MenuItem* Menu::addMenuItem(const std::u16string& label)
{
    MenuItemRefPtr item = new MenuItem;
    item->setStyle(WindowRectangle::NO_BORDER);
    // Items with equal labels get equal names, so handlers cannot tell them apart by the event
    // string.
    item->setWindowModel(WindowModel::create(narrowLabel(label), label, 128.0f, 128.0f, 0.0f, 0.0f));
    item->hide(true, true);
    m_items.push_back(item);
    item->bind(commandevents::EVT_BUTTON, GuiManager::createCallAction(quarn::reflect::Value(this), "menuButtonClicked"));
    addChild(item.get());
    return item.get();
}

void Menu::layoutItems()
{
    GuiText measure;
    measure.setFont(GuiManager::defaultFont());
    float widest = 0.0f;
    for (const MenuItemRefPtr& item : m_items)
        widest = std::max(widest, float(measure.textWidth(widenName(item->getName()))));
    const float width = widest + 50.0f;
    // With size 16, three items and a widest text of 60, the rows are 110 by 26 at y -1, -27 and
    // -53, and the menu is 112 by 80, leaving one unit free on every side.
    const float rowHeight = float(GuiManager::defaultFont()->getSize()) + 10.0f;
    const float z = GuiManager::childZOffset();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_items[i]->setSize(width, rowHeight);
        m_items[i]->setTranslationXYZ(1.0f, -(rowHeight * float(i) + 1.0f), z);
    }
    setSize(width + 2.0f, rowHeight * float(m_items.size()) + 2.0f);
}

void Menu::menuButtonClicked(CommandEvent& event)
{
    if (Window* item = event.getWindow())
        event.setString(widenName(item->getName()));
    // Handlers run first, before the bar closes its menus; a menu whose parent is no MenuBar is
    // not closed here.
    dispatchEvent(commandevents::EVT_MENU, event);
    if (auto* bar = dynamic_cast<MenuBar*>(getParent()))
        bar->closeMenus();
}

} // namespace quarn::gui
