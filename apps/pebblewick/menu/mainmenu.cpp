#include "apps/pebblewick/menu/mainmenu.h"

namespace quarn::pebblewick {

MainMenu::MainMenu() : BaseMenu(STAGE_NAME) {}
MainMenu::~MainMenu() = default;
void MainMenu::initContent() { BaseMenu::initContent(); }
void MainMenu::deinit() { BaseMenu::deinit(); }
void MainMenu::close() {}
void MainMenu::setContinueEnabled(bool enabled) { m_continueEnabled = enabled; }
void MainMenu::newgame() {}
void MainMenu::continuegame() {}
void MainMenu::showmenu() {}

} // namespace quarn::pebblewick
