/*
 * Switches the antagonist's held pose to the stones loop and finishes at once, even when there is
 * no antagonist to animate.
 */
#include "apps/pebblewick/ghorm/holdanimationstate.h"

#include "apps/pebblewick/ghorm/currentghorm.h"
#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"

namespace quarn::pebblewick::ghorm {

bool HoldAnimationState::step(double, double)
{
    if (GhormAnimationController* animation = currentGhormAnimation())
        animation->playStonesLoop();
    return false;
}

} // namespace quarn::pebblewick::ghorm
