/*
 * Decides which bodies block the player's sweep by finding the entity that owns a body and
 * comparing its type.
 */
#include "apps/pebblewick/pellix/avoiditemsandcutboxes.h"

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"

namespace quarn::pebblewick::pellix {

bool AvoidItemsAndCutboxes::accept(quarn::physics::Body* body)
{
    // A world given at construction takes precedence; the level's is fetched anew for each query
    // and not stored, so no stale pointer is kept here.
    WorldModel* world = m_world;
    if (!world)
        if (LevelServices* level = LevelServices::current())
            world = level->getWorldModel();
    // Without a world nothing can be told apart: everything stays solid.
    if (!world)
        return true;
    const Entity* entity = world->getEntityByBody(body);
    if (!entity)
        return false;
    const quarn::core::Identifier type = entity->identifier();
    return type != entitytypes::ITEM && type != entitytypes::TAPE && type != entitytypes::BORINGSTONE;
}

} // namespace quarn::pebblewick::pellix
