#pragma once

#include <string>
#include <vector>

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

// One entry of a menu: a borderless button named after its label.
class MenuItem : public Button
{
public:
    MenuItem() : Button(WindowRectangle::NORMAL_BORDER) {}
};

using MenuItemRefPtr = quarn::core::RefPtr<MenuItem>;

// A vertical list of items; a click on an item fires "menu" with the
// item's name as the string, then closes the menu when it hangs under a
// menu bar.
class Menu : public Window
{
public:
    explicit Menu(Style style = WindowRectangle::NORMAL_BORDER);
    Menu(const std::string& name, Style style);

    // A hidden item named after the label; run layoutItems after adding.
    MenuItem* addMenuItem(const std::u16string& label);
    // Items one under another, as wide as the widest name plus 50.
    void layoutItems();
    // The items' handler.
    void menuButtonClicked(CommandEvent& event);

    const std::vector<MenuItemRefPtr>& getItems() const { return m_items; }

private:
    std::vector<MenuItemRefPtr> m_items;
};

using MenuRefPtr = quarn::core::RefPtr<Menu>;

// Text in the GUI's default font measured for the menus' layout.
float menuTextWidth(const std::string& name);

} // namespace quarn::gui
