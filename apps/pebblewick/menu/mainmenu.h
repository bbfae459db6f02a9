#pragma once

#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/scenario/mainmenureturn.h"

namespace quarn::pebblewick {

// The title menu over the title level: it waits hidden until the level's
// script reveals its ShowMenu button, then flies its panel in with New
// game, Continue (with a continuable save point only) and the base menu's
// buttons. New game and Continue leave through the title level's cutscene
// director; the menu itself is never closed.
class MainMenu : public BaseMenu, public MainMenuReturn
{
public:
    static constexpr const char* STAGE_NAME = "MainMenu";

    MainMenu();
    ~MainMenu() override;

    void initContent() override;
    void deinit() override;
    // Only runs the queued actions: the title menu stays.
    void close() override;

    // The title cutscene brings the menu back: its ShowMenu button and
    // drawn cursor again, the pointer on the focused element.
    void showMenuAgain() override;

    void setContinueEnabled(bool enabled);
    bool isContinueEnabled() const { return m_continueEnabled; }

    // ---- reflected handlers ----
    void newgame();
    void continuegame();
    void showmenu();

    quarn::gui::Button* getNewGameButton() const { return m_newGameButton.get(); }
    quarn::gui::Button* getContinueButton() const { return m_continueButton.get(); }
    quarn::gui::Button* getShowMenuButton() const { return m_showMenuButton.get(); }

private:
    quarn::gui::ButtonRefPtr m_newGameButton;
    quarn::gui::ButtonRefPtr m_continueButton;
    quarn::gui::ButtonRefPtr m_showMenuButton;
    bool m_continueEnabled = false;
};

using MainMenuRefPtr = quarn::core::RefPtr<MainMenu>;

} // namespace quarn::pebblewick
