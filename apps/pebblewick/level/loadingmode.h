#pragma once

namespace quarn::pebblewick {

class LevelScreen;

// What the screens put up over a loading level switch while they are up:
// vertical sync off, so loading is not held back by the frame rate; the
// screen's own resources out of the resource manager, so that the level's
// loading counts only the level's; and no sleeping while the window is in
// the background, so loading goes on there.
void enterLoadingMode(LevelScreen& screen);

// The deinit of the logo and retro loading screens: vertical sync back to
// the display setting, the screen taken down, out of the stage list, and
// sleeping in the background allowed again.
void leaveLoadingMode(LevelScreen& screen);

} // namespace quarn::pebblewick
