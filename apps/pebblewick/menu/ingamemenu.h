#pragma once

#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/possessions.h"

namespace quarn::pebblewick {

// The pause menu, opened over a running level: the level is paused and its
// own input switched off, the player hidden and the level camera turned
// round at the player, so the panel flies in over a still picture of the
// level. It adds Resume, Restart, Possessions and Main menu to the base
// menu's buttons and asks before restarting or leaving to the title.
class IngameMenu : public BaseMenu
{
public:
    static constexpr const char* STAGE_NAME = "IngameMenu";

    IngameMenu();
    ~IngameMenu() override;

    void initContent() override;
    void deinit() override;
    bool isIngameMenu() const override { return true; }

    // Opens the menu over the level straight on the possessions screen,
    // when the stage "IngameMenu" is the in-game menu and neither runs nor
    // is paused; the level's own input is switched off at once.
    static void openOnPossessions(Stage* level);

    // ---- reflected handlers ----
    void mainmenu();
    void restart();
    void possessions();
    void selectRestartYes(const quarn::gui::CommandEvent& event);
    void selectRestartNo(const quarn::gui::CommandEvent& event);
    void selectMainMenuYes(const quarn::gui::CommandEvent& event);
    void selectMainMenuNo(const quarn::gui::CommandEvent& event);

    void setOpenPossessions(bool open) { m_openPossessions = open; }
    bool isOpenPossessions() const { return m_openPossessions; }
    quarn::gui::Button* getResumeButton() const { return m_resumeButton.get(); }
    quarn::gui::Button* getRestartButton() const { return m_restartButton.get(); }
    quarn::gui::Button* getPossessionsButton() const { return m_possessionsButton.get(); }
    quarn::gui::Button* getMainMenuButton() const { return m_mainMenuButton.get(); }
    YesNoDialog* getRestartDialog() const { return m_restartDialog.get(); }
    YesNoDialog* getMainMenuDialog() const { return m_mainMenuDialog.get(); }
    quarn::gui::Window* getRestartDialogWindow() const { return m_restartDialogWindow.get(); }
    quarn::gui::Window* getMainMenuDialogWindow() const { return m_mainMenuDialogWindow.get(); }
    Possessions* getPossessionsScreen() const { return m_possessionsScreen.get(); }

private:
    void freezeLevel();
    void addHand(const std::string& picture, float depth);
    void moveButton(quarn::gui::Button* button, float x, float y);

    quarn::gui::ButtonRefPtr m_resumeButton;
    quarn::gui::ButtonRefPtr m_restartButton;
    quarn::gui::ButtonRefPtr m_possessionsButton;
    quarn::gui::ButtonRefPtr m_mainMenuButton;
    YesNoDialogRefPtr m_restartDialog;
    YesNoDialogRefPtr m_mainMenuDialog;
    quarn::gui::WindowRefPtr m_restartDialogWindow;
    quarn::gui::WindowRefPtr m_mainMenuDialogWindow;
    PossessionsRefPtr m_possessionsScreen;
    bool m_openPossessions = false;
};

using IngameMenuRefPtr = quarn::core::RefPtr<IngameMenu>;

} // namespace quarn::pebblewick
