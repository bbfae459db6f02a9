#include "apps/pebblewick/level/loadingscreen.h"

namespace quarn::pebblewick {

LoadingScreen::LoadingScreen(Level* level) : Stage("loadingscreen", ""), m_level(level) {}

} // namespace quarn::pebblewick
