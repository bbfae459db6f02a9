#pragma once

#include <string>

#include "quarn/math/vector.h"

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {
class Entity;
}

namespace quarn::pebblewick::pellix {

class Pellix;

// What the rope and the rocket aim at: the first object the ray from the
// player's camera along its view meets, up to four times the player's
// range. Bodies of no entity, entities without a scene node (or, when a
// body is asked for, without a body) and the player itself are looked
// through.
struct ToolTarget
{
    static constexpr float REACH_FACTOR = 4.0f;

    // Null when nothing was met.
    Entity* entity = nullptr;
    // The hit in world space.
    quarn::math::Vector point{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector normal{0.0f, 0.0f, 0.0f, 0.0f};
    // Closer to the player's body than its range.
    bool inRange = false;

    static ToolTarget pick(Pellix& player, bool needsBody);
};

// A world point or direction in the frame of a node: the node's world
// translation taken off (points only), then its world rotation undone; its
// scale is not applied.
quarn::math::Vector pointInNodeFrame(quarn::objects::Node& node, const quarn::math::Vector& point);
quarn::math::Vector directionInNodeFrame(quarn::objects::Node& node, const quarn::math::Vector& direction);
// The inverse: a point of the node's frame in world space, unscaled.
quarn::math::Vector pointInWorld(quarn::objects::Node& node, const quarn::math::Vector& local);

// ---- the feedback both tools give ----
// The refusal sound at the player.
void playRefusal(Pellix& player);
// A speech bubble of the speaker with a ready text, on the player's level.
void showToolBubble(const char* speaker, const std::string& text, float seconds);
// One more use of a tool in the player's profile.
void countToolUse(Pellix& player, int stat);
// One of two words (even odds of the tools' generator) popped up at the
// point for the player's camera.
void popUpWord(Pellix& player, const char* first, const char* second, const quarn::math::Vector& at);

} // namespace quarn::pebblewick::pellix
