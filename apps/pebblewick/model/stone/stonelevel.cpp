/*
 * Gives the stone states their access to the current level and its gravity, with null or a default
 * where there is none.
 */
#include "apps/pebblewick/model/stone/stonelevel.h"

#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/physics/body.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::stone {

WorldModel* currentWorld()
{
    LevelServices* level = LevelServices::current();
    return level ? level->getWorldModel() : nullptr;
}

Entity* currentEntity(int id)
{
    WorldModel* world = currentWorld();
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    return world && id >= 0 ? world->getEntityById(std::uint32_t(id)) : nullptr;
}

quarn::math::Vector gravityOf(const quarn::physics::Body& body)
{
    if (const quarn::physics::Space* space = body.getSpace())
        return space->getGravity();
    // A body in no space still gets a usable gravity.
    return quarn::math::Vector(0.0f, -9.81f, 0.0f);
}

} // namespace quarn::pebblewick::stone
