#pragma once

#include <array>
#include <map>
#include <string>

#include "apps/pebblewick/menu/navigable.h"
#include "apps/pebblewick/menu/textfield.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

class BaseMenu;

// The pause menu's screen of what the player carries: one icon per item,
// lit when the player of the active level owns it. Pointing at an owned
// item shows its card and description; the tools with a manual show its
// steps with the player's own controls; a tape shows its credits and plays
// its song for as long as the pointer stays on it.
class Possessions : public quarn::core::RefCounted, public Navigable
{
public:
    static constexpr int ITEM_SLOTS = 37;

    // Empty windows until buildContent; the item texts filled.
    explicit Possessions(BaseMenu* menu);
    ~Possessions() override;

    // Builds (again) every window of the screen.
    void buildContent();
    // The owned or not-owned look of every icon.
    void refreshIcons();

    // ---- reflected handlers ----
    void iconEntered(const quarn::gui::MouseEvent& event);
    void iconLeft(const quarn::gui::MouseEvent& event);
    void back(const quarn::gui::CommandEvent& event);

    // Rows of seven up and down, single steps left and right, wrapping
    // between the back button and the icons.
    void navigate(int direction) override;

    quarn::gui::Window* getWindow() const { return m_window.get(); }
    quarn::gui::Window* getCard() const { return m_card.get(); }
    quarn::gui::Window* getManual() const { return m_manual.get(); }
    quarn::gui::Button* getBackButton() const { return m_backButton.get(); }
    TextField* getDescriptionField() const { return m_description.get(); }
    TextField* getArtistField() const { return m_artist.get(); }
    TextField* getTitleField() const { return m_title.get(); }
    TextField* getCreditField() const { return m_credit.get(); }
    // Steps 0 to 3 and radio lines 0 to 2.
    TextField* getStepField(int step) const { return m_steps[std::size_t(step)].get(); }
    TextField* getRadioField(int line) const { return m_radioLines[std::size_t(line)].get(); }
    quarn::gui::Window* getIcon(int item) const;
    const std::map<std::string, std::string>& getItemTexts() const { return m_itemTexts; }

    // Where the focus goes from the index in the direction over a focus
    // list of that many elements.
    static int navigationTarget(int current, int direction, int elements);
    // Whether the player of the active level owns the item.
    static bool ownsItem(int item);

private:
    void fillItemTexts();
    void createItemIcon(int item, float x, float y);
    void showManual(const std::string& key);
    // The menu text of the item text of the key; empty when either is missing.
    std::u16string shownText(const std::string& key) const;
    // The item of an icon the player owns, or -1.
    static int ownedItemOf(const quarn::gui::Window* icon);
    TextFieldRefPtr createField(quarn::gui::Window& parent, bool large, float wrap, float scale, float x, float y,
                                bool tilted);

    BaseMenu* m_menu;
    quarn::gui::WindowRefPtr m_window;
    quarn::gui::WindowRefPtr m_card;
    quarn::gui::WindowRefPtr m_manual;
    quarn::gui::ButtonRefPtr m_backButton;
    TextFieldRefPtr m_description;
    TextFieldRefPtr m_artist;
    TextFieldRefPtr m_title;
    TextFieldRefPtr m_credit;
    std::array<TextFieldRefPtr, 4> m_steps;
    std::array<TextFieldRefPtr, 3> m_radioLines;
    std::array<quarn::gui::Window*, ITEM_SLOTS> m_icons{};
    std::map<std::string, std::string> m_itemTexts;
};

using PossessionsRefPtr = quarn::core::RefPtr<Possessions>;

} // namespace quarn::pebblewick
