/*
 * Builds the stone controller template for a hold, follow, circle, wind-up, throw and idle
 * sequence.
 */
#include "apps/pebblewick/ghorm/circleandthrowbehavior.h"

#include "apps/pebblewick/ghorm/holdanimationstate.h"
#include "apps/pebblewick/ghorm/idleanimationstate.h"
#include "apps/pebblewick/ghorm/throwanimationstate.h"

namespace quarn::pebblewick::ghorm {

// The order of the addStoneState calls is the order of the sequence: the wind-up animation has to
// come directly before the throw. The follow, circle and throw states are also kept as members so
// that callers can reach them.
CircleAndThrowBehavior::CircleAndThrowBehavior(std::int32_t stoneId, unsigned int stoneCount)
    : Behavior(stoneId, stoneCount), m_followState(new stone::FollowObjectState),
      m_circleState(new stone::CircleState), m_throwState(new stone::ThrowState)
{
    actor::ActorStoneControllerRefPtr stones = new actor::ActorStoneController(this);
    stones->addStoneState(new HoldAnimationState);
    stones->addStoneState(m_followState.get());
    stones->addStoneState(m_circleState.get());
    stones->addStoneState(new ThrowAnimationState(ThrowAnimationState::WIND_UP));
    stones->addStoneState(m_throwState.get());
    stones->addStoneState(new IdleAnimationState);
    setStoneControllerTemplate(stones.get());
}

} // namespace quarn::pebblewick::ghorm
