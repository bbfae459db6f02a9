/*
 * Turns the stored entity id into a helping arrow afresh on each call, so a condition keeps no
 * pointer that could outlive its arrow.
 */
#include "apps/pebblewick/model/helpingarrowcondition.h"

#include "apps/pebblewick/model/helpingarrow.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"

namespace quarn::pebblewick::helpingarrow {

HelpingArrow* Condition::findArrow() const
{
    LevelServices* level = LevelServices::current();
    WorldModel* world = level ? level->getWorldModel() : nullptr;
    if (!world || m_arrow < 0)
        return nullptr;
    return Entity::entityCast<HelpingArrow>(world->getEntityById(std::uint32_t(m_arrow)));
}

} // namespace quarn::pebblewick::helpingarrow
