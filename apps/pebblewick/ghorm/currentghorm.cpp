/*
 * Looks up the antagonist through the current world on each call, so callers hold no pointer
 * across a level change.
 */
#include "apps/pebblewick/ghorm/currentghorm.h"

#include "apps/pebblewick/ghorm/ghorm.h"
#include "apps/pebblewick/model/stone/stonelevel.h"
#include "apps/pebblewick/model/worldmodel.h"

namespace quarn::pebblewick::ghorm {

GhormAnimationController* currentGhormAnimation()
{
    WorldModel* world = stone::currentWorld();
    auto* ghorm = world ? Entity::entityCast<Ghorm>(world->getGhorm()) : nullptr;
    return ghorm ? ghorm->getGhormAnimationController() : nullptr;
}

} // namespace quarn::pebblewick::ghorm
