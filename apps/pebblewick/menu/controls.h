#pragma once

#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/menu/inputgrabbers.h"
#include "apps/pebblewick/menu/navigable.h"
#include "apps/pebblewick/pellix/controllers/control.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/checkbox.h"
#include "quarn/modules/gui/view/slider.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

class BaseMenu;

namespace pellix::controllers {
class InputController;
}

// The menu screen on which the player rebinds the fifteen actions, each to
// a key or mouse button and to a pad button, inverts the mouse and sets the
// sensitivity. A binding button starts a grab that takes the next input;
// what changes is kept pending until the screen is left, then handed to the
// player's input controller and written to controls.txt and options.txt.
class Controls : public quarn::core::RefCounted, public Navigable
{
public:
    static constexpr int VISIBLE_ROWS = 11;
    static constexpr float ROW_STEP = 64.0f;
    static constexpr float FIRST_ROW_Y = -335.0f;

    struct Row
    {
        const char* action;
        const char* label;
        int index;
        bool keyEnabled;
        bool padEnabled;
    };
    // The rows in screen order, with the player's action index of each.
    static const std::vector<Row>& rowTable();

    explicit Controls(BaseMenu* menu);
    ~Controls() override;

    // ---- reflected handlers ----
    void back(const quarn::gui::CommandEvent& event);
    void reset(const quarn::gui::CommandEvent& event);
    void invertYAxis(const quarn::gui::CommandEvent& event);
    void sensitivity(const quarn::gui::CommandEvent& event);
    void startKeyInputGrabbing(const quarn::gui::CommandEvent& event);
    void startPadInputGrabbing(const quarn::gui::CommandEvent& event);
    void scrollDown(const quarn::gui::CommandEvent& event);
    void scrollUp(const quarn::gui::CommandEvent& event);

    // Up and down move between the same column of neighbouring rows,
    // scrolling the focused row into view.
    void navigate(int direction) override;

    // ---- for the grabbers and the menu ----
    void stopKeyInputGrabbing();
    void stopPadInputGrabbing();
    // One pending change per name; a later one replaces the earlier.
    void setPendingChange(const std::string& name, pellix::controllers::Control* control);
    // Hands the pending changes to the player and writes both files.
    void applyChanges();

    quarn::gui::Window* getWindow() const { return m_window.get(); }
    quarn::gui::Window* getInUseWindow() const { return m_inUseWindow.get(); }
    quarn::gui::Window* getGrabPrompt() const { return m_grabPrompt.get(); }
    const std::vector<quarn::gui::ButtonRefPtr>& getKeyButtons() const { return m_keyButtons; }
    const std::vector<quarn::gui::ButtonRefPtr>& getPadButtons() const { return m_padButtons; }
    const std::vector<quarn::gui::WindowRefPtr>& getRows() const { return m_rows; }
    const std::map<std::string, pellix::controllers::ControlRefPtr>& getPendingChanges() const
    {
        return m_pendingChanges;
    }
    quarn::gui::Button* getResetButton() const { return m_resetButton.get(); }
    quarn::gui::Button* getBackButton() const { return m_backButton.get(); }
    quarn::gui::Button* getScrollDownButton() const { return m_scrollDownButton.get(); }
    quarn::gui::Button* getScrollUpButton() const { return m_scrollUpButton.get(); }
    quarn::gui::CheckBox* getInvertCheckBox() const { return m_invertCheckBox.get(); }
    quarn::gui::Slider* getSensitivitySlider() const { return m_sensitivitySlider.get(); }
    KeyInputGrabber& getKeyGrabber() { return m_keyGrabber; }
    PadInputGrabber& getPadGrabber() { return m_padGrabber; }
    int getFirstVisibleRow() const { return m_firstVisibleRow; }

    // The input controller of the active level's player, or null.
    static pellix::controllers::InputController* playerInputController();

    // The words a binding button shows for a control's name: the key names
    // of the game's language ("space" is "Leertaste" in German), any other
    // name as it is. The buttons' labels are these words, so a grabbed or
    // default control is compared with a label through this too.
    std::u16string shownName(const std::string& name) const;
    static constexpr const char* KEY_NAMES_TABLE = "assets/localization/keys_languagetable.csv";

private:
    void addControlRow(const Row& row);
    quarn::gui::ButtonRefPtr addBindingButton(quarn::gui::Window& row, const std::string& name,
                                              const std::string& label, const std::string& handler, float x);
    void updateRowVisibility();
    void moveRows(float dy);
    // The menu and the GUI take no input while a grabber listens.
    void startGrabbing(quarn::logic::message::MessageTopicSubscriber& grabber);
    void stopGrabbing(quarn::logic::message::MessageTopicSubscriber& grabber);
    void resetButtons(const std::vector<quarn::gui::ButtonRefPtr>& buttons);

    BaseMenu* m_menu;
    LanguageTable m_keyNames;
    KeyInputGrabber m_keyGrabber;
    PadInputGrabber m_padGrabber;
    quarn::gui::WindowRefPtr m_window;
    quarn::gui::WindowRefPtr m_grabPrompt;
    quarn::gui::WindowRefPtr m_inUseWindow;
    quarn::gui::ButtonRefPtr m_scrollDownButton;
    quarn::gui::ButtonRefPtr m_scrollUpButton;
    quarn::gui::ButtonRefPtr m_resetButton;
    quarn::gui::ButtonRefPtr m_backButton;
    quarn::gui::CheckBoxRefPtr m_invertCheckBox;
    quarn::gui::SliderRefPtr m_sensitivitySlider;
    std::vector<quarn::gui::WindowRefPtr> m_rows;
    std::map<std::string, pellix::controllers::ControlRefPtr> m_pendingChanges;
    std::vector<quarn::gui::ButtonRefPtr> m_keyButtons;
    std::vector<quarn::gui::ButtonRefPtr> m_padButtons;
    float m_rowStep = ROW_STEP;
    int m_firstVisibleRow = 0;
    int m_maxFirstVisibleRow = 0;
    float m_nextRowY = FIRST_ROW_Y;
};

using ControlsRefPtr = quarn::core::RefPtr<Controls>;

} // namespace quarn::pebblewick
