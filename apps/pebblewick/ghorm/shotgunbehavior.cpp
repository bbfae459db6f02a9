/*
 * Assembles the stone states in the order hold animation, follow, wind-up, throw, idle animation,
 * delay, and installs them as the controller template.
 */
#include "apps/pebblewick/ghorm/shotgunbehavior.h"

#include "apps/pebblewick/ghorm/holdanimationstate.h"
#include "apps/pebblewick/ghorm/idleanimationstate.h"
#include "apps/pebblewick/ghorm/throwanimationstate.h"

namespace quarn::pebblewick::ghorm {

ShotgunBehavior::ShotgunBehavior(std::int32_t stoneId, unsigned int stoneCount)
    : Behavior(stoneId, stoneCount), m_followState(new stone::FollowObjectState),
      m_throwState(new stone::ThrowState), m_delayState(new stone::DelayState(0.0))
{
    m_followState->setShowCorona(true);
    actor::ActorStoneControllerRefPtr stones = new actor::ActorStoneController(this);
    stones->addStoneState(new HoldAnimationState);
    stones->addStoneState(m_followState.get());
    // The wind-up has to sit directly before the throw state: it plays the throw animation for
    // 0.25 seconds and sounds the throw as it stops.
    stones->addStoneState(new ThrowAnimationState(ThrowAnimationState::WIND_UP));
    stones->addStoneState(m_throwState.get());
    stones->addStoneState(new IdleAnimationState);
    stones->addStoneState(m_delayState.get());
    setStoneControllerTemplate(stones.get());
}

} // namespace quarn::pebblewick::ghorm
