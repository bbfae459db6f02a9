#pragma once

namespace quarn::pebblewick {
class Kernel;
}

namespace quarn::pebblewick::kernel {

// Appends the game kernel's components, in start order. Components the game
// does not have yet keep their place in the list.
void addGameComponents(Kernel& kernel);

// Builds, starts and runs the game kernel: 0 after a normal end, 1 when it
// could not start, the stage list closed it, or an exception left the frame
// loop.
int runGameKernel();
// The start kernel that shows the start dialog, or the scripted menu when
// the game is the demo; true when the player chose to start the game.
// exitCode becomes 1 when the start kernel could not start or an exception
// left its frame loop, else 0.
bool runDialogKernel(int& exitCode);

} // namespace quarn::pebblewick::kernel
