#pragma once

#include <functional>
#include <string>

#include "quarn/math/vector.h"

namespace quarn::objects {
class Camera;
class Node;
} // namespace quarn::objects

namespace quarn::pebblewick {

class Entity;

namespace soundsystem {
class SoundController;
}

// Where the crystals' contact feedback goes: the sounds, the pop-up words
// and the player's pad. The game plays sounds and words on the current
// level; the pad rumble is answered by whoever drives the player's pad
// (until one hooks in, it goes nowhere). Tests put recorders in place.
struct CrystalFeedback
{
    std::function<soundsystem::SoundController*(const std::string& key, const quarn::math::Vector& at)> playSoundAt;
    std::function<soundsystem::SoundController*(quarn::objects::Node* node, const std::string& key)> playSoundOnNode;
    std::function<void(const std::string& word, const std::string& material, const quarn::math::Vector& eye,
                       const quarn::math::Vector& position, quarn::objects::Camera& camera)>
        showTypo;
    // Raises the player's pad rumble to at least the strength.
    std::function<void(Entity& player, float strength)> rumble;

    // The game's outlets: the sound helpers and the pop-up words; no rumble.
    static CrystalFeedback game();
};

// The outlets in use, the game's until changed.
CrystalFeedback& crystalFeedback();

} // namespace quarn::pebblewick
