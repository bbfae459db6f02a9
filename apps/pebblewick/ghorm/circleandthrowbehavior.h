/*
 * Keeps references to three of the stone states that its constructor puts into the controller
 * template, so that callers can adjust them through the getters.
 */
#pragma once

#include "apps/pebblewick/actor/behavior.h"
#include "apps/pebblewick/model/stone/circlestate.h"
#include "apps/pebblewick/model/stone/followobjectstate.h"
#include "apps/pebblewick/model/stone/throwstate.h"

namespace quarn::pebblewick::ghorm {

// Stones fly to an entity, circle it, and are thrown after a wind-up.
class CircleAndThrowBehavior : public actor::Behavior
{
public:
    CircleAndThrowBehavior() : CircleAndThrowBehavior(-1, 1) {}
    CircleAndThrowBehavior(std::int32_t stoneId, unsigned int stoneCount);
    // Copies the references, not the states: a copy and its source return the same three objects
    // from their getters, and a change made through one is seen through the other.
    CircleAndThrowBehavior(const CircleAndThrowBehavior& other) = default;

    actor::Behavior* clone() const override { return new CircleAndThrowBehavior(*this); }

    stone::FollowObjectState* getFollowState() const { return m_followState.get(); }
    stone::CircleState* getCircleState() const { return m_circleState.get(); }
    stone::ThrowState* getThrowState() const { return m_throwState.get(); }

private:
    // Counted references keep the states alive for the getters, independently of the template.
    quarn::core::RefPtr<stone::FollowObjectState> m_followState;
    quarn::core::RefPtr<stone::CircleState> m_circleState;
    quarn::core::RefPtr<stone::ThrowState> m_throwState;
};

} // namespace quarn::pebblewick::ghorm
