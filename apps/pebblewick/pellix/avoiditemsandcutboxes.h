#pragma once

#include "quarn/physics/space.h"

namespace quarn::pebblewick {
class WorldModel;
}

namespace quarn::pebblewick::pellix {

// The player's extra sweep filter: collectable items, boring stones and
// tapes are walked into, not around, and bodies no entity owns are passed.
class AvoidItemsAndCutboxes : public quarn::physics::Space::CollisionCallback
{
public:
    // Without a world model the current level's is asked at each query.
    explicit AvoidItemsAndCutboxes(WorldModel* world) : m_world(world) {}

    bool accept(quarn::physics::Body* body) override;

    WorldModel* getWorldModel() const { return m_world; }

private:
    WorldModel* m_world;
};

} // namespace quarn::pebblewick::pellix
