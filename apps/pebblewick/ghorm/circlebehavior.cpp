/*
 * Builds a stone controller template whose circle states ask this behaviour, as their director,
 * for their place on the circle. getSlot answers from the list of stones held at that moment, so
 * the spacing changes as stones come and go.
 */
#include "apps/pebblewick/ghorm/circlebehavior.h"

#include "apps/pebblewick/ghorm/holdanimationstate.h"
#include "apps/pebblewick/ghorm/idleanimationstate.h"

namespace quarn::pebblewick::ghorm {

CircleBehavior::CircleBehavior(std::int32_t stoneId, unsigned int stoneCount)
    : Behavior(stoneId, stoneCount), m_followState(new stone::FollowObjectState),
      m_circleState(new stone::CircleState)
{
    m_circleState->setDirector(this);
    actor::ActorStoneControllerRefPtr stones = new actor::ActorStoneController(this);
    stones->addStoneState(new HoldAnimationState);
    stones->addStoneState(m_followState.get());
    stones->addStoneState(m_circleState.get());
    stones->addStoneState(new IdleAnimationState);
    setStoneControllerTemplate(stones.get());
}

// Only circle states directed by the source are redirected; one with another director keeps it.
// The cast selects the CircleDirector part of the source, which is the type getDirector() is
// compared as.
CircleBehavior::CircleBehavior(const CircleBehavior& other)
    : Behavior(other), CircleDirector(other), m_followState(other.m_followState),
      m_circleState(other.m_circleState)
{
    // The copied template's circle states still name the source as their
    // director: its stones are not this behaviour's, and every stone of the
    // copy would sit in the same slot.
    if (actor::ActorStoneController* stones = getStoneControllerTemplate())
        for (const stone::StoneStateRefPtr& state : stones->getStoneStates())
            if (auto* circle = dynamic_cast<stone::CircleState*>(state.get());
                circle && circle->getDirector() == static_cast<const CircleDirector*>(&other))
                circle->setDirector(this);
}

// For the second of three stones this gives index 1 and count 3. With no stones both values stay
// as the caller set them; for a stone not in the list only count is written.
void CircleBehavior::getSlot(const stone::CircleState* state, int& index, int& count)
{
    const StoneControllerList& stones = getStoneControllers();
    if (stones.empty())
        return;
    count = int(stones.size());
    for (std::size_t i = 0; i < stones.size(); ++i)
        if (stones[i].get() == state->getStoneController()) {
            index = int(i);
            return;
        }
}

} // namespace quarn::pebblewick::ghorm
