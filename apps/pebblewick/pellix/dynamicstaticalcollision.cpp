/*
 * Filters contact candidates by asking the world model which entity owns a dynamic body.
 */
#include "apps/pebblewick/pellix/dynamicstaticalcollision.h"

#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix::walkstate {

bool DynamicStaticalCollision::accept(quarn::physics::Body* body)
{
    if (!body || !body->isDynamic() || !m_world)
        return false;
    // A body without an entity gives null, which fails the cast as well.
    return dynamic_cast<const Statical*>(m_world->getEntityByBody(body)) != nullptr;
}

} // namespace quarn::pebblewick::pellix::walkstate
