#pragma once

namespace quarn::pebblewick {

class Level;

// Opens the stage "IngameMenu" over the level when it exists as the in-game
// menu (settings::ControlledStage::isIngameMenu) and is not running,
// pausing the level's updates.
//
// Records its calls (in recordedFunctionCalls) until the in-game menu lands.
void openIngameMenu(Level* level);

} // namespace quarn::pebblewick
