#pragma once

#include "apps/pebblewick/pellix/basestrategy.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::pellix {
class PellixState;
}

namespace quarn::pebblewick::pellix::strategies {

// What a player state does to the body animation once a frame; the player's
// animation controller calls the current state's strategy.
class AnimationStrategy : public BaseStrategy
{
public:
    static constexpr float AIM_POSE_TURN = 0.3926991f;

    explicit AnimationStrategy(PellixState* owner) : m_owner(owner) {}

    virtual void update(double time, double dt);

    // Weighs the five aim poses of the upper body by how close the world
    // direction comes to each pose's own direction in the player's frame.
    void blendAimPoses(const quarn::math::Vector& direction);

    PellixState* getOwner() const { return m_owner; }

protected:
    PellixState* m_owner;
};

using AnimationStrategyRefPtr = quarn::core::RefPtr<AnimationStrategy>;

} // namespace quarn::pebblewick::pellix::strategies
