#pragma once

namespace quarn::pebblewick {
class LevelServices;
namespace pellix {
class Pellix;

// The level the player lives in: the current stage when it is a level,
// else the active level.
LevelServices* playerLevel();

// The screen goes black through the level's cinema bars.
void darkenScreen();

// The player comes back at the last save: the rebirth sound, the world
// restored from its last backup, the screen black until the fade.
void rebirth(Pellix& player);

} // namespace pellix
} // namespace quarn::pebblewick
