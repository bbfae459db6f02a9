/*
 * Assembles the stone states in the order hold animation, follow, lift, idle animation, delay, and
 * installs them as the behaviour's controller template.
 */
#include "apps/pebblewick/ghorm/liftmultipleobjectsbehavior.h"

#include "apps/pebblewick/ghorm/holdanimationstate.h"
#include "apps/pebblewick/ghorm/idleanimationstate.h"

namespace quarn::pebblewick::ghorm {

LiftMultipleObjectsBehavior::LiftMultipleObjectsBehavior(std::int32_t stoneId, unsigned int stoneCount)
    : Behavior(stoneId, stoneCount), m_followState(new stone::FollowObjectState),
      m_liftState(new stone::LiftState), m_delayState(new stone::DelayState(0.0))
{
    // Defaults of one second and two units of height; getLiftState gives access to the state for
    // other values.
    m_liftState->setDuration(1.0);
    m_liftState->setHeight(2.0f);
    actor::ActorStoneControllerRefPtr stones = new actor::ActorStoneController(this);
    stones->addStoneState(new HoldAnimationState);
    stones->addStoneState(m_followState.get());
    stones->addStoneState(m_liftState.get());
    stones->addStoneState(new IdleAnimationState);
    // The delay starts at 0.0 seconds.
    stones->addStoneState(m_delayState.get());
    setStoneControllerTemplate(stones.get());
}

} // namespace quarn::pebblewick::ghorm
