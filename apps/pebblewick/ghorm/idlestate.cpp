/*
 * Sets the idle pose once on entry; the animation controller then holds it each frame, so this
 * state needs no update of its own.
 */
#include "apps/pebblewick/ghorm/idlestate.h"

#include "apps/pebblewick/ghorm/ghorm.h"
#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"

namespace quarn::pebblewick::ghorm {

IdleState::IdleState(Ghorm* ghorm) : State(ghorm, "IdleState") {}

void IdleState::enter()
{
    auto* ghorm = static_cast<Ghorm*>(m_actor);
    if (GhormAnimationController* animation = ghorm ? ghorm->getGhormAnimationController() : nullptr)
        animation->playIdle();
}

} // namespace quarn::pebblewick::ghorm
