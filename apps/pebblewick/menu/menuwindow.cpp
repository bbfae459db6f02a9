#include "apps/pebblewick/menu/menuwindow.h"

namespace quarn::pebblewick {

bool MenuWindow::onKey(std::int32_t) { return false; }

} // namespace quarn::pebblewick
