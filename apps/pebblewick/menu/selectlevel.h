#pragma once

#include <map>
#include <string>

#include "apps/pebblewick/menu/navigable.h"
#include "apps/pebblewick/menu/yesnodialog.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/statictext.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

class BaseMenu;

namespace persistence {
struct HighScore;
}

// The level board: one button per level stage at its place on the board,
// locked until the profile has collected the level's item (retail) or open
// for every existing stage (development). Pointing at a level shows its
// preview card and its best results; pressing it asks before loading.
class SelectLevel : public quarn::core::RefCounted, public Navigable
{
public:
    // The par-cuts, out-of and deaths texts of a record's statistics.
    static std::string parCutsText(std::int32_t cuts, std::int32_t par);
    static std::string outOfText(std::int32_t found, std::int32_t total);
    static std::string deathsText(std::int32_t deaths);

    explicit SelectLevel(BaseMenu* menu);
    ~SelectLevel() override;

    // ---- reflected handlers ----
    void selectButtonEntered(const quarn::gui::MouseEvent& event);
    void selectButtonLeft(const quarn::gui::MouseEvent& event);
    void selectButtonPressed(const quarn::gui::CommandEvent& event);
    void selectLoadYes(const quarn::gui::CommandEvent& event);
    void selectLoadNo(const quarn::gui::CommandEvent& event);
    void dialogClosed(const quarn::gui::CloseEvent& event);
    void back(const quarn::gui::CommandEvent& event);

    // To the open dialog while it is up; otherwise one step on or back,
    // wrapping, past every locked button.
    void navigate(int direction) override;

    quarn::gui::Window* getWindow() const { return m_window.get(); }
    quarn::gui::Window* getCard() const { return m_card.get(); }
    quarn::gui::Window* getScoreCard() const { return m_scoreCard.get(); }
    quarn::gui::Window* getLoadDialogWindow() const { return m_loadDialogWindow.get(); }
    quarn::gui::Button* getPressedButton() const { return m_pressedButton.get(); }
    quarn::gui::Button* getBackButton() const { return m_backButton.get(); }
    quarn::gui::StaticText* getBestTimeLabel() const { return m_bestTime.get(); }
    quarn::gui::StaticText* getBoringLabel() const { return m_boring.get(); }
    quarn::gui::StaticText* getTapesLabel() const { return m_tapes.get(); }
    quarn::gui::StaticText* getParCutsLabel() const { return m_parCuts.get(); }
    quarn::gui::StaticText* getDeathsLabel() const { return m_deaths.get(); }
    YesNoDialog* getLoadDialog() const { return m_loadDialog.get(); }
    YesNoDialog* getOpenDialog() const { return m_openDialog.get(); }
    const std::map<std::string, std::string>& getButtonStages() const { return m_buttonStages; }

    // The statistics of the record, or "---" everywhere without one.
    void showScore(const persistence::HighScore* record);

private:
    void createScoreCard();
    void addLevelButton(const std::string& buttonName, const std::string& stageName, const quarn::math::Vector& place);
    void unlockLevelButton(const std::string& buttonName);
    quarn::gui::StaticTextRefPtr createLabel(const std::string& name, float y, bool bordered);
    // The level button's picture of a look: "x" locked, "n" idle, "a" lit.
    static void setLook(quarn::gui::Button& button, const std::string& look);
    void setCard(const std::string& key);

    BaseMenu* m_menu;
    quarn::gui::WindowRefPtr m_window;
    quarn::gui::WindowRefPtr m_card;
    quarn::gui::WindowRefPtr m_scoreCard;
    quarn::gui::WindowRefPtr m_loadDialogWindow;
    quarn::gui::ButtonRefPtr m_pressedButton;
    quarn::gui::ButtonRefPtr m_backButton;
    quarn::gui::StaticTextRefPtr m_bestTime;
    quarn::gui::StaticTextRefPtr m_boring;
    quarn::gui::StaticTextRefPtr m_tapes;
    quarn::gui::StaticTextRefPtr m_parCuts;
    quarn::gui::StaticTextRefPtr m_deaths;
    YesNoDialogRefPtr m_loadDialog;
    YesNoDialogRefPtr m_openDialog;
    std::map<std::string, std::string> m_buttonStages;
};

using SelectLevelRefPtr = quarn::core::RefPtr<SelectLevel>;

} // namespace quarn::pebblewick
