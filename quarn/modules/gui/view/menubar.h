#pragma once

#include <map>
#include <string>

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/menu.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

// A strip of borderless buttons, one per menu, left to right in the order
// the menus were added; a button opens its menu below it, a press on the
// bar itself closes the open menu.
class MenuBar : public Window
{
public:
    explicit MenuBar(Style style = WindowRectangle::NORMAL_BORDER);

    void onLeftDown() override;

    // Null is ignored; a second menu of a known name gets a button that
    // opens the first one.
    void addMenu(Menu* menu);
    // The bar buttons' handler: closes the open menu and opens the button's.
    void menuButtonClicked(const CommandEvent& event);
    void openMenu(Window* button, const std::string& name);
    void closeMenus();

    const std::map<std::string, MenuRefPtr>& getMenus() const { return m_menus; }
    // The menu opened last, also after it closed.
    Menu* getOpenMenu() const { return m_openMenu.get(); }

private:
    std::map<std::string, MenuRefPtr> m_menus;
    MenuRefPtr m_openMenu;
};

using MenuBarRefPtr = quarn::core::RefPtr<MenuBar>;

} // namespace quarn::gui
