/*
 * Moves the followed point onto an entity, then leaves the forces to followStep(). The entity is
 * kept as an id and looked up on every use, so no pointer to it can go stale.
 */
#include "apps/pebblewick/model/stone/followobjectstate.h"

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/stone/stonelevel.h"

namespace quarn::pebblewick::stone {

Entity* FollowObjectState::getFollowEntity() const
{
    return currentEntity(m_followEntity);
}

void FollowObjectState::setFollowEntity(Entity* entity)
{
    // -1 stands for no entity; currentEntity() answers null for it.
    m_followEntity = entity ? std::int32_t(entity->getId()) : -1;
}

bool FollowObjectState::trackEntity()
{
    Entity* entity = getFollowEntity();
    if (!entity || !entity->getNode() || !entity->getWorldModel())
        return false;
    quarn::math::Vector point = entity->getNode()->translationAbsolute();
    point.w = 1.0f;
    setPoint(point);
    return true;
}

bool FollowObjectState::step(double, double dt)
{
    return trackEntity() && followStep(dt);
}

} // namespace quarn::pebblewick::stone
