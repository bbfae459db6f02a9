#pragma once

#include "quarn/math/vector.h"

namespace quarn::physics {
class Body;
}

namespace quarn::pebblewick {
class Entity;
class WorldModel;
} // namespace quarn::pebblewick

namespace quarn::pebblewick::stone {

// The current level's world model; null outside a level.
WorldModel* currentWorld();
// The entity of that id in the current level's world model, else null.
Entity* currentEntity(int id);
// The gravity of the body's space, else the default.
quarn::math::Vector gravityOf(const quarn::physics::Body& body);

} // namespace quarn::pebblewick::stone
