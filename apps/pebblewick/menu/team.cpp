#include "apps/pebblewick/menu/team.h"

namespace quarn::pebblewick {

Team::Team(BaseMenu* menu) : m_menu(menu) {}
Team::~Team() = default;
void Team::back(const quarn::gui::CommandEvent&) {}
void Team::navigate(int) { focusCurrent(); }

} // namespace quarn::pebblewick
