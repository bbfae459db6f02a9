#pragma once

namespace quarn::pebblewick::ghorm {

class GhormAnimationController;

// The animation of the current level's antagonist (the first of its type in
// the world model); null when there is none or it is not set up.
GhormAnimationController* currentGhormAnimation();

} // namespace quarn::pebblewick::ghorm
