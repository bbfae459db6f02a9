#pragma once

#include "apps/pebblewick/pellix/animationstrategy.h"

namespace quarn::pebblewick::pellix::walkstate {

// Turns the model towards where it moves: at once for the stick, at a
// limited rate the short way round for the keys, whose inputs jump
// between eight directions.
class WalkAnimationStrategy : public strategies::AnimationStrategy
{
public:
    // 4 pi radians per second.
    static constexpr float KEY_TURN_RATE = 12.566371f;

    explicit WalkAnimationStrategy(PellixState* owner) : AnimationStrategy(owner) {}

    void update(double time, double dt) override;

    // The heading after one step from the current one towards the target,
    // the short way round, by at most maximumTurn radians.
    static float turnTowards(float current, float target, float maximumTurn);
};

using WalkAnimationStrategyRefPtr = quarn::core::RefPtr<WalkAnimationStrategy>;

} // namespace quarn::pebblewick::pellix::walkstate
