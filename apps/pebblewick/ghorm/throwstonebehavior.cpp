/*
 * Assembles the stone states in the order hold animation, lift, wind-up, throw, delay, idle
 * animation, and installs them as the controller template.
 */
#include "apps/pebblewick/ghorm/throwstonebehavior.h"

#include "apps/pebblewick/ghorm/holdanimationstate.h"
#include "apps/pebblewick/ghorm/idleanimationstate.h"
#include "apps/pebblewick/ghorm/throwanimationstate.h"

namespace quarn::pebblewick::ghorm {

ThrowStoneBehavior::ThrowStoneBehavior(std::int32_t stoneId, unsigned int stoneCount)
    : Behavior(stoneId, stoneCount), m_liftState(new stone::LiftState), m_throwState(new stone::ThrowState),
      m_delayState(new stone::DelayState(0.0))
{
    // The lift defaults to one second and two units of height.
    m_liftState->setDuration(1.0);
    m_liftState->setHeight(2.0f);
    m_liftState->setShowCorona(true);
    actor::ActorStoneControllerRefPtr stones = new actor::ActorStoneController(this);
    stones->addStoneState(new HoldAnimationState);
    stones->addStoneState(m_liftState.get());
    stones->addStoneState(new ThrowAnimationState(ThrowAnimationState::WIND_UP));
    stones->addStoneState(m_throwState.get());
    stones->addStoneState(m_delayState.get());
    // Idle comes after the delay here, so a longer delay also puts off the return to the idle
    // animation.
    stones->addStoneState(new IdleAnimationState);
    setStoneControllerTemplate(stones.get());
}

} // namespace quarn::pebblewick::ghorm
