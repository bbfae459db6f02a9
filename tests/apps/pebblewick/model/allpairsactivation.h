/*
 * Collects the dynamic entities of a list as spheres, walks from an unvisited automatic one
 * through overlapping spheres to gather its group, and gives the whole group one verdict. The
 * verdicts are applied in a last pass, so no entity changes state while groups are still being
 * formed.
 */
#pragma once
// The distance activation as a search over every pair of stones would do it:
// the reference the world model's grouping is tested and measured against.

#include <cstddef>
#include <functional>
#include <vector>

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::test {

inline void activateByAllPairs(const WorldModel::EntityList& list, const quarn::math::Vector& point, float range)
{
    struct Record
    {
        Entity* entity;
        quarn::math::Vector center;
        float radius;
        bool active;
        bool target;
        bool visited;
    };
    std::vector<Record> records;
    for (Entity* entity : list) {
        if (!entity->getBody() || entity->getBodyBehavior() != Entity::BO_DYNAMIC)
            continue;
        quarn::math::Vector center(0, 0, 0);
        const float radius = entity->getNode() ? entity->getNode()->getBoundingSphere(center) : 0.0f;
        const bool near = (center - point).length() - (radius + range) < 0.0f;
        // A body faster than 0.2 keeps the group that reaches it awake. The one a search starts
        // from does not count itself and needs more than 1.0: alone and far away at 0.5, it is
        // disabled.
        records.push_back({entity, center, radius, near || entity->getBody()->linearVelocity().length() > 0.2f,
                           entity->isEnabled(), false});
    }
    std::vector<std::size_t> group;
    std::function<bool(std::size_t)> search = [&](std::size_t i) {
        if (records[i].visited)
            return false;
        records[i].visited = true;
        group.push_back(i);
        // Without a node there is only radius 0 at the world origin, so such an entity may join a
        // group but does not extend it.
        if (!records[i].entity->getNode())
            return false;
        bool reached = false;
        // search(j) runs before active is read. The other way round, an active neighbour would
        // short-circuit the call and stay out of the group.
        for (std::size_t j = 0; j < records.size(); ++j)
            if (!records[j].visited &&
                (records[i].center - records[j].center).length() - records[i].radius - records[j].radius < 0.0f)
                if (search(j) || records[j].active)
                    reached = true;
        return reached;
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].visited || records[i].entity->getActivationBehaviour() != Entity::AB_AUTOMATIC)
            continue;
        const bool near = (records[i].center - point).length() - (records[i].radius + range) < 0.0f;
        const bool moving = records[i].entity->getBody()->linearVelocity().length() > 1.0f;
        group.clear();
        const bool reached = search(i);
        for (std::size_t member : group)
            records[member].target = reached || near || moving;
    }
    // Entities that no search reached keep their state.
    for (Record& record : records)
        if (record.visited && record.entity->isEnabled() != record.target)
            record.target ? record.entity->enable() : record.entity->disable();
}

} // namespace quarn::pebblewick::test
