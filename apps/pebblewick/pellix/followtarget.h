#pragma once

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick::pellix {

class Pellix;

// Leads the player towards a node on the ground plane: turns the character
// when the heading is off by more than HEADING_TOLERANCE and sets its
// forward input by the distance left, capped at the follow speed.
struct FollowTarget
{
    // Within this distance (height ignored) the target counts as reached.
    static constexpr float ARRIVAL_DISTANCE = 0.5f;
    // pi / 16: smaller heading errors are left alone.
    static constexpr float HEADING_TOLERANCE = 0.19634955f;
    static constexpr float TURN_RATE = 4.0f;
    static constexpr float INPUT_PER_DISTANCE = 0.25f;

    // One step of dt seconds; true when the target is reached, in which case
    // nothing is changed.
    static bool walk(Pellix& player, quarn::objects::Node& target, float followSpeed, double dt);
};

} // namespace quarn::pebblewick::pellix
