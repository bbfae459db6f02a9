#include "apps/pebblewick/level/levelendscreen.h"

namespace quarn::pebblewick {

LevelEndScreen::LevelEndScreen(Level* level) : Stage("levelendscreen", ""), m_level(level) {}

} // namespace quarn::pebblewick
