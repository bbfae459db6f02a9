#include "apps/pebblewick/menu/basemenu.h"

namespace quarn::pebblewick {

BaseMenu::BaseMenu(const std::string& name) : Stage(name, "") {}
BaseMenu::~BaseMenu() = default;
void BaseMenu::initContent() { Stage::initContent(); }
void BaseMenu::deinit() { Stage::deinit(); }
void BaseMenu::initInput(quarn::input::InputManager&) {}
void BaseMenu::deinitInput(quarn::input::InputManager&) {}
void BaseMenu::close() {}
void BaseMenu::navigate(int direction) { stepFocus(direction); }
void BaseMenu::back() {}
void BaseMenu::openScreen(quarn::gui::Window*) {}
void BaseMenu::openMenuScreen(const MenuScreen&) {}
quarn::gui::ButtonRefPtr BaseMenu::createMenuButton(const std::string&, quarn::gui::Window*, const std::string&, float,
                                                    float, float, float, bool)
{
    return nullptr;
}
void BaseMenu::buttonOver(const quarn::gui::MouseEvent&) {}
void BaseMenu::menu() {}
void BaseMenu::selectlevel() {}
void BaseMenu::gainment() {}
void BaseMenu::controls() {}
void BaseMenu::options() {}
void BaseMenu::credits() {}
void BaseMenu::quit() {}
void BaseMenu::selectQuitYes(const quarn::gui::CommandEvent&) {}
void BaseMenu::selectQuitNo(const quarn::gui::CommandEvent&) {}
float BaseMenu::unit() { return 0.0f; }
std::u16string BaseMenu::translate(const std::string&) const { return {}; }
void BaseMenu::askQuestion(YesNoDialog*) {}
void BaseMenu::answerQuestion(YesNoDialog*, bool) {}

} // namespace quarn::pebblewick
