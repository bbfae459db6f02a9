/*
 * Declares a behaviour whose constructor builds a follow, wind-up and throw sequence and keeps
 * references to the states that callers may tune through the getters.
 */
#pragma once

#include "apps/pebblewick/actor/behavior.h"
#include "apps/pebblewick/model/stone/delaystate.h"
#include "apps/pebblewick/model/stone/followobjectstate.h"
#include "apps/pebblewick/model/stone/throwstate.h"

namespace quarn::pebblewick::ghorm {

// Glowing stones fly to an entity and are thrown together after a wind-up.
class ShotgunBehavior : public actor::Behavior
{
public:
    ShotgunBehavior(std::int32_t stoneId, unsigned int stoneCount);
    // The copy shares the follow, throw and delay state objects with its source, so a change made
    // through one's getters shows in the other's.
    ShotgunBehavior(const ShotgunBehavior& other) = default;

    actor::Behavior* clone() const override { return new ShotgunBehavior(*this); }

    stone::FollowObjectState* getFollowState() const { return m_followState.get(); }
    stone::ThrowState* getThrowState() const { return m_throwState.get(); }
    stone::DelayState* getDelayState() const { return m_delayState.get(); }

private:
    quarn::core::RefPtr<stone::FollowObjectState> m_followState;
    quarn::core::RefPtr<stone::ThrowState> m_throwState;
    quarn::core::RefPtr<stone::DelayState> m_delayState;
};

} // namespace quarn::pebblewick::ghorm
