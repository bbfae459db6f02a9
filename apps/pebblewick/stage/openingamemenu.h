#pragma once

namespace quarn::pebblewick {

class Stage;

// Opens the stage "IngameMenu" over the level straight on its possessions
// screen, when that stage is the in-game menu and neither runs nor is
// paused; the level's own input controllers are switched off at once. The
// menus, which sit above the stages, install the opener at start-up;
// without one nothing happens.
void openIngameMenu(Stage* level);

using IngameMenuOpener = void (*)(Stage* level);
void setIngameMenuOpener(IngameMenuOpener opener);

} // namespace quarn::pebblewick
