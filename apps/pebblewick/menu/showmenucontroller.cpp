#include "apps/pebblewick/menu/showmenucontroller.h"

namespace quarn::pebblewick {

ShowMenuController::ShowMenuController(quarn::gui::Window* target, BaseMenu* menu) : m_target(target), m_menu(menu) {}
void ShowMenuController::evaluate(double, double) {}
quarn::core::Controller* ShowMenuController::clone() const { return new ShowMenuController(*this); }

} // namespace quarn::pebblewick
