#pragma once

#include "apps/pebblewick/menu/navigable.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

class BaseMenu;

// The credits screen: one large picture over the menu panel with a single
// back sticker.
class Team : public quarn::core::RefCounted, public Navigable
{
public:
    explicit Team(BaseMenu* menu);
    ~Team() override;

    // The back button's handler: the menu goes back.
    void back(const quarn::gui::CommandEvent& event);
    // The one element stays focused whatever the direction.
    void navigate(int direction) override;

    quarn::gui::Window* getWindow() const { return m_window.get(); }
    quarn::gui::Button* getBackButton() const { return m_backButton.get(); }

private:
    BaseMenu* m_menu;
    quarn::gui::WindowRefPtr m_window;
    quarn::gui::ButtonRefPtr m_backButton;
};

using TeamRefPtr = quarn::core::RefPtr<Team>;

} // namespace quarn::pebblewick
