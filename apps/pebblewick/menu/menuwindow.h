#pragma once

#include <cstdint>

#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

class BaseMenu;

// The root window of a menu: the Esc key on it or any window under it goes
// back one level in the menu; "i" stops there without doing anything.
class MenuWindow : public quarn::gui::Window
{
public:
    static constexpr std::int32_t KEY_ESCAPE = 27;
    static constexpr std::int32_t KEY_I = 105;

    using Window::Window;

    BaseMenu* getMenu() const { return m_menu; }
    void setMenu(BaseMenu* menu) { m_menu = menu; }

    // Without a menu every key travels on.
    bool handleKey(std::int32_t key);
    // The toolkit offers keys through its hook; the menu answers them here.
    bool onKey(std::int32_t key) override { return handleKey(key); }

private:
    BaseMenu* m_menu = nullptr;
};

using MenuWindowRefPtr = quarn::core::RefPtr<MenuWindow>;

} // namespace quarn::pebblewick
