#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/menu/navigable.h"
#include "apps/pebblewick/menu/textfield.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

class BaseMenu;

namespace persistence {
class PlayerProfile;
}
namespace pellix {
class PlayerProgress;
}

// The achievements screen: one icon per achievement of the player profile,
// seven to a row, the unlocked ones first; five rows are visible at a time
// and the grid scrolls by whole rows. A locked icon is drawn through the
// achievement program pair, which lays the lock picture over it. Pointing
// at an icon shows it on the card with its title and description.
class Gainments : public quarn::core::RefCounted, public Navigable
{
public:
    static constexpr int ICONS_PER_ROW = 7;
    static constexpr int VISIBLE_ROWS = 5;
    static constexpr int VISIBLE_ICONS = ICONS_PER_ROW * VISIBLE_ROWS;
    static constexpr float FIRST_ICON_X = 266.2f;
    static constexpr float FIRST_ICON_Y = -338.0f;
    static constexpr float ICON_STEP_X = 148.0f;
    static constexpr float ROW_STEP = 154.0f;
    static constexpr const char* VERTEX_PROGRAM = "achievement_vp.cg";
    static constexpr const char* FRAGMENT_PROGRAM = "achievement_fp.cg";

    // The profile is the progress's (the running game's without one).
    Gainments(BaseMenu* menu, pellix::PlayerProgress* progress);
    ~Gainments() override;

    // ---- reflected handlers ----
    void back(const quarn::gui::CommandEvent& event);
    void iconEntered(const quarn::gui::MouseEvent& event);
    void iconLeft(const quarn::gui::MouseEvent& event);
    void scrollDown(const quarn::gui::CommandEvent& event);
    void scrollUp(const quarn::gui::CommandEvent& event);

    // Rows up and down, icons left and right; the focus wraps between the
    // back button and the grid, and the grid scrolls to the focused icon.
    void navigate(int direction) override;

    quarn::gui::Window* getWindow() const { return m_window.get(); }
    quarn::gui::Window* getCard() const { return m_card.get(); }
    quarn::gui::Window* getHighlight() const { return m_highlight.get(); }
    quarn::gui::Button* getBackButton() const { return m_backButton.get(); }
    quarn::gui::Button* getScrollDownButton() const { return m_scrollDownButton.get(); }
    quarn::gui::Button* getScrollUpButton() const { return m_scrollUpButton.get(); }
    TextField* getTitleField() const { return m_titleField.get(); }
    TextField* getDescriptionField() const { return m_descriptionField.get(); }
    const std::vector<quarn::gui::WindowRefPtr>& getIcons() const { return m_icons; }
    int getScrollOffset() const { return m_scrollOffset; }
    int getLargestScrollOffset() const { return m_largestScrollOffset; }

    // (n - 42) / 7 + 2 rows for n achievements, never below 0.
    static int largestScrollOffset(int achievements);
    // Where the focus goes from the index in the direction over a focus
    // list of the back button and the icons of the achievements.
    static int navigationTarget(int current, int direction, int elements, int achievements);

private:
    void createIcon(int index, const std::string& iconKey, float x, float y);
    void layoutIcons(const std::vector<int>& indexes, float& x, float& y, int& count);
    void updateIconVisibility();
    // Moves every icon by whole rows, up for positive counts.
    void moveIcons(int rows);
    bool isUnlocked(int index) const;
    void playSound(const std::string& key);

    BaseMenu* m_menu;
    persistence::PlayerProfile* m_profile;
    quarn::gui::WindowRefPtr m_window;
    quarn::gui::WindowRefPtr m_card;
    quarn::gui::WindowRefPtr m_highlight;
    quarn::gui::ButtonRefPtr m_backButton;
    quarn::gui::ButtonRefPtr m_scrollDownButton;
    quarn::gui::ButtonRefPtr m_scrollUpButton;
    TextFieldRefPtr m_titleField;
    TextFieldRefPtr m_descriptionField;
    std::vector<quarn::gui::WindowRefPtr> m_icons;
    int m_scrollOffset = 0;
    int m_largestScrollOffset = 0;
};

using GainmentsRefPtr = quarn::core::RefPtr<Gainments>;

} // namespace quarn::pebblewick
