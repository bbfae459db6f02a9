#pragma once

#include "apps/pebblewick/actor/behavior.h"
#include "apps/pebblewick/model/stone/delaystate.h"
#include "apps/pebblewick/model/stone/liftstate.h"
#include "apps/pebblewick/model/stone/throwstate.h"

namespace quarn::pebblewick::ghorm {

// Glowing stones rise where they lie and are thrown after a wind-up.
class ThrowStoneBehavior : public actor::Behavior
{
public:
    ThrowStoneBehavior(std::int32_t stoneId, unsigned int stoneCount);
    // The copy throws as its template says but exposes no states.
    ThrowStoneBehavior(const ThrowStoneBehavior& other) : Behavior(other) {}

    actor::Behavior* clone() const override { return new ThrowStoneBehavior(*this); }

    stone::LiftState* getLiftState() const { return m_liftState.get(); }
    stone::ThrowState* getThrowState() const { return m_throwState.get(); }
    stone::DelayState* getDelayState() const { return m_delayState.get(); }

private:
    quarn::core::RefPtr<stone::LiftState> m_liftState;
    quarn::core::RefPtr<stone::ThrowState> m_throwState;
    quarn::core::RefPtr<stone::DelayState> m_delayState;
};

} // namespace quarn::pebblewick::ghorm
