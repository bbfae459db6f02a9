#pragma once

#include "apps/pebblewick/actor/behavior.h"
#include "apps/pebblewick/model/stone/circlestate.h"
#include "apps/pebblewick/model/stone/followobjectstate.h"

namespace quarn::pebblewick::ghorm {

// Stones fly to an entity and circle it, spread evenly around the circle.
class CircleBehavior : public actor::Behavior, public stone::CircleState::CircleDirector
{
public:
    CircleBehavior() : CircleBehavior(-1, 1) {}
    CircleBehavior(std::int32_t stoneId, unsigned int stoneCount);
    // Shares the exposed states; the circle states of the cloned template
    // place their stones among this behaviour's stones.
    CircleBehavior(const CircleBehavior& other);

    actor::Behavior* clone() const override { return new CircleBehavior(*this); }
    // The stone's place among the stones held now, in the order they were
    // attached.
    void getSlot(const stone::CircleState* state, int& index, int& count) override;

    stone::FollowObjectState* getFollowState() const { return m_followState.get(); }
    stone::CircleState* getCircleState() const { return m_circleState.get(); }

private:
    quarn::core::RefPtr<stone::FollowObjectState> m_followState;
    quarn::core::RefPtr<stone::CircleState> m_circleState;
};

} // namespace quarn::pebblewick::ghorm
