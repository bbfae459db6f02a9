#pragma once

#include "apps/pebblewick/model/stone/delaystate.h"

namespace quarn::pebblewick::ghorm {

// The antagonist's wind-up: the throw animation plays for the delay, and
// the throw is heard as it ends, from farther away for heavier stones.
class ThrowAnimationState : public stone::DelayState
{
public:
    // The wind-up of the antagonist's throwing behaviours, in seconds.
    static constexpr double WIND_UP = 0.25;

    ThrowAnimationState() = default;
    explicit ThrowAnimationState(double duration) : DelayState(duration) {}

    stone::StoneState* clone() const override { return new ThrowAnimationState(*this); }

    // The distance at which the throw of a stone of that mass sounds at full
    // volume.
    static float referenceDistance(float mass);

protected:
    void onStart() override;
    void onStop() override;
};

} // namespace quarn::pebblewick::ghorm
