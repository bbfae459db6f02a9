#pragma once

#include <cstdint>
#include <string>

#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/menu/menucamerafit.h"
#include "apps/pebblewick/menu/menuscreen.h"
#include "apps/pebblewick/menu/menuwindow.h"
#include "apps/pebblewick/menu/navigable.h"
#include "apps/pebblewick/menu/showmenucontroller.h"
#include "apps/pebblewick/menu/yesnodialog.h"
#include "apps/pebblewick/stage/menuinputcontroller.h"
#include "apps/pebblewick/stage/menunavigation.h"
#include "apps/pebblewick/stage/stage.h"
#include "quarn/graphics/font.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

namespace pellix {
class PlayerProgress;
}

// The stage behind the title and the pause menus. It builds its whole GUI in
// code: a panel (a MenuWindow carrying the map picture and the buttons) that
// flies in from below the screen, a drawn cursor, the quit question and the
// sub-screens it opens on the panel. It is its own focus list; keyboard and
// pad move the real pointer onto buttons, so every activation is a click on
// a button bound by name to one of its reflected handlers.
//
// Sizes are authored in menu units: the display height is 1536 of them.
class BaseMenu : public Stage, public Navigable, public MenuNavigation
{
public:
    static constexpr const char* FONT_FILE = "pebblewick_officialfont.ttf";
    static constexpr const char* LANGUAGE_TABLE_FILE = "assets/localization/menu_languagetable.csv";
    static constexpr unsigned SMALL_FONT_SIZE = 20;
    static constexpr unsigned MEDIUM_FONT_SIZE = 29;
    static constexpr unsigned LARGE_FONT_SIZE = 36;

    // Loads the fonts and the language table once.
    explicit BaseMenu(const std::string& name);
    ~BaseMenu() override;

    // ---- stage operations ----
    void initContent() override;
    void deinit() override;
    void initInput(quarn::input::InputManager& input) override;
    void deinitInput(quarn::input::InputManager& input) override;
    // Leaves the menu: deactivation asked for and the panel flown out.
    virtual void close();

    // ---- navigation ----
    // To the open dialog, else the open screen, else the own list.
    void navigate(int direction) override;
    // One level back: closes the open screen (the menu when the panel is
    // hidden) or, without one, the menu; then refocuses unless the mouse
    // is in use.
    void back() override;
    void setMouseMode(bool mouseMode) override { m_pointerMode = mouseMode; }
    bool isMouseMode() const override { return m_pointerMode; }
    bool isPointerMode() const { return m_pointerMode; }

    // ---- screens ----
    // Makes the screen's window the open one and focuses it.
    void openScreen(quarn::gui::Window* window);
    // Opens a screen the way the menu's open handlers do: its child focus
    // list, its window on the panel, then openScreen. Nothing for an empty one.
    void openMenuScreen(const MenuScreen& screen);
    // Makes the sub-screens (one line each, in basemenuscreens.cpp).
    void createScreens();

    // The menu's button: borderless, named after the label, "evtbutton"
    // calling the method of that name and "enterwindow" buttonOver on this
    // menu, the main menu's pictures of the method (its "disabled" ones when
    // not enabled), added to the parent. Position and size in menu units.
    quarn::gui::ButtonRefPtr createMenuButton(const std::string& label, quarn::gui::Window* parent,
                                              const std::string& method, float x, float y, float width,
                                              float height, bool enabled);

    // ---- reflected handlers ----
    void buttonOver(const quarn::gui::MouseEvent& event);
    void menu();
    void selectlevel();
    void gainment();
    void controls();
    void options();
    void credits();
    void quit();
    void selectQuitYes(const quarn::gui::CommandEvent& event);
    void selectQuitNo(const quarn::gui::CommandEvent& event);

    // ---- shared with the screens ----
    // Display height in pixels / 1536; 0 without a display.
    static float unit();
    // The progress of the active level's player; without one, a default
    // progress shared for the life of the program.
    static pellix::PlayerProgress& playerProgress();
    // The menu text of the English source; the source itself when missing.
    std::u16string translate(const std::string& english) const;
    const LanguageTable& getLanguageTable() const { return m_languageTable; }
    quarn::graphics::Font* getSmallFont() const { return m_smallFont.get(); }
    quarn::graphics::Font* getMediumFont() const { return m_mediumFont.get(); }
    quarn::graphics::Font* getLargeFont() const { return m_largeFont.get(); }

    MenuWindow* getPanel() const { return m_panel.get(); }
    quarn::gui::Window* getCursorWindow() const { return m_cursor.get(); }
    quarn::gui::Window* getButtonPanel() const { return m_buttonPanel.get(); }
    quarn::gui::Button* getControlsButton() const { return m_controlsButton.get(); }
    quarn::gui::Button* getCreditsButton() const { return m_creditsButton.get(); }
    quarn::gui::Button* getOptionsButton() const { return m_optionsButton.get(); }
    quarn::gui::Button* getSelectLevelButton() const { return m_selectLevelButton.get(); }
    quarn::gui::Button* getGainmentButton() const { return m_gainmentButton.get(); }
    quarn::gui::Button* getQuitButton() const { return m_quitButton.get(); }
    ShowMenuController* getShowController() const { return m_showController.get(); }
    YesNoDialog* getQuitDialog() const { return m_quitDialog.get(); }
    quarn::gui::Window* getQuitDialogWindow() const { return m_quitDialogWindow.get(); }
    YesNoDialog* getOpenDialog() const { return m_openDialog.get(); }
    void setOpenDialog(YesNoDialog* dialog) { m_openDialog = dialog; }
    Navigable* getChildNavigable() const { return m_childNavigable; }
    void setChildNavigable(Navigable* navigable) { m_childNavigable = navigable; }
    quarn::gui::Window* getOpenScreen() const { return m_openScreen.get(); }
    MenuInputController* getInputController() const { return m_inputController.get(); }

    const MenuScreen& getControlsScreen() const { return m_controlsScreen; }
    const MenuScreen& getTeamScreen() const { return m_teamScreen; }
    const MenuScreen& getOptionsScreen() const { return m_optionsScreen; }
    const MenuScreen& getSelectLevelScreen() const { return m_selectLevelScreen; }
    const MenuScreen& getGainmentsScreen() const { return m_gainmentsScreen; }

protected:
    // Asks the question: the dialog becomes the open one, gets the focus
    // unless the mouse is in use, and its window is shown.
    void askQuestion(YesNoDialog* dialog);
    // Hides the dialog's window, clears the open dialog; refocuses the own
    // list unless the mouse is in use when asked to.
    void answerQuestion(YesNoDialog* dialog, bool refocus);

    quarn::gui::WindowRefPtr m_buttonPanel;
    quarn::gui::ButtonRefPtr m_controlsButton;
    quarn::gui::ButtonRefPtr m_creditsButton;
    quarn::gui::ButtonRefPtr m_optionsButton;
    quarn::gui::ButtonRefPtr m_selectLevelButton;
    quarn::gui::ButtonRefPtr m_gainmentButton;
    quarn::gui::ButtonRefPtr m_quitButton;
    ShowMenuControllerRefPtr m_showController;
    YesNoDialogRefPtr m_quitDialog;
    YesNoDialogRefPtr m_openDialog;
    LanguageTable m_languageTable;
    Navigable* m_childNavigable = nullptr;
    quarn::graphics::FontRefPtr m_smallFont;
    quarn::graphics::FontRefPtr m_mediumFont;
    quarn::graphics::FontRefPtr m_largeFont;
    MenuWindowRefPtr m_panel;
    quarn::gui::WindowRefPtr m_openScreen;
    quarn::gui::WindowRefPtr m_quitDialogWindow;
    quarn::gui::WindowRefPtr m_cursor;
    MenuScreen m_controlsScreen;
    MenuScreen m_teamScreen;
    MenuScreen m_optionsScreen;
    MenuScreen m_selectLevelScreen;
    MenuScreen m_gainmentsScreen;
    quarn::core::RefPtr<MenuInputController> m_inputController;
    bool m_pointerMode = false;
    MenuCameraFit m_cameraFit;
};

using BaseMenuRefPtr = quarn::core::RefPtr<BaseMenu>;

} // namespace quarn::pebblewick
