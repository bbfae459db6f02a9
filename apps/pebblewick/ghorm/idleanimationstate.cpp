/*
 * Makes the antagonist hold its angry pose, not the idle one, and finishes at once, with or
 * without an antagonist.
 */
#include "apps/pebblewick/ghorm/idleanimationstate.h"

#include "apps/pebblewick/ghorm/currentghorm.h"
#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"

namespace quarn::pebblewick::ghorm {

bool IdleAnimationState::step(double, double)
{
    if (GhormAnimationController* animation = currentGhormAnimation())
        animation->playAngry();
    return false;
}

} // namespace quarn::pebblewick::ghorm
