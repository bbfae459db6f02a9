#pragma once

#include <string>

#include "quarn/math/vector.h"

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {

namespace soundsystem {
class SoundController;
}

// One-line sound effects on the current stage's sound system, in the effects
// slot: each plays the preloaded sound once and returns its controller, or
// null when there is no sound system or it refuses the key.
soundsystem::SoundController* playSound(const std::string& key);
// The sound follows the node.
soundsystem::SoundController* playSoundOnNode(quarn::objects::Node* node, const std::string& key);
// The sound is placed at the point.
soundsystem::SoundController* playSoundAt(const std::string& key, const quarn::math::Vector& position);

} // namespace quarn::pebblewick
