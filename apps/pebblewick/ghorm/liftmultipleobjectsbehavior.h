/*
 * Declares a behaviour whose constructor prepares a chain of stone states and keeps references to
 * the three that can be tuned. Callers reach those through the getters.
 */
#pragma once

#include "apps/pebblewick/actor/behavior.h"
#include "apps/pebblewick/model/stone/delaystate.h"
#include "apps/pebblewick/model/stone/followobjectstate.h"
#include "apps/pebblewick/model/stone/liftstate.h"

namespace quarn::pebblewick::ghorm {

// Stones fly to an entity, are lifted there, and wait before they go.
class LiftMultipleObjectsBehavior : public actor::Behavior
{
public:
    // Delegates to the other constructor, so a default object has its states and template too.
    LiftMultipleObjectsBehavior() : LiftMultipleObjectsBehavior(-1, 1) {}
    LiftMultipleObjectsBehavior(std::int32_t stoneId, unsigned int stoneCount);
    LiftMultipleObjectsBehavior(const LiftMultipleObjectsBehavior& other) = default;

    actor::Behavior* clone() const override { return new LiftMultipleObjectsBehavior(*this); }

    stone::FollowObjectState* getFollowState() const { return m_followState.get(); }
    stone::LiftState* getLiftState() const { return m_liftState.get(); }
    stone::DelayState* getDelayState() const { return m_delayState.get(); }

private:
    // Copying the behaviour copies these references, so a clone's getters return the same state
    // objects as the source's.
    quarn::core::RefPtr<stone::FollowObjectState> m_followState;
    quarn::core::RefPtr<stone::LiftState> m_liftState;
    quarn::core::RefPtr<stone::DelayState> m_delayState;
};

} // namespace quarn::pebblewick::ghorm
