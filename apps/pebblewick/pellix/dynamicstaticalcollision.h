#pragma once

#include "quarn/physics/space.h"

namespace quarn::pebblewick {
class WorldModel;
}

namespace quarn::pebblewick::pellix::walkstate {

// Lets a contact query see only loose level pieces: dynamic bodies whose
// entity is a statical (crystals are staticals). The walk state's push and
// kick probes use it, so the ground, walls and actors never count.
class DynamicStaticalCollision : public quarn::physics::Space::CollisionCallback
{
public:
    explicit DynamicStaticalCollision(const WorldModel* world) : m_world(world) {}

    bool accept(quarn::physics::Body* body) override;

    const WorldModel* getWorldModel() const { return m_world; }

private:
    const WorldModel* m_world;
};

} // namespace quarn::pebblewick::pellix::walkstate
