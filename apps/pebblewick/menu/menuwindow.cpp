#include "apps/pebblewick/menu/menuwindow.h"

#include "apps/pebblewick/menu/basemenu.h"

namespace quarn::pebblewick {

bool MenuWindow::handleKey(std::int32_t key)
{
    if (!m_menu)
        return false;
    if (key == KEY_ESCAPE) {
        m_menu->setMouseMode(false);
        m_menu->back();
        return true;
    }
    // Kept here so it never reaches the windows above.
    return key == KEY_I;
}

} // namespace quarn::pebblewick
