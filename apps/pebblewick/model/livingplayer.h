#pragma once

namespace quarn::pebblewick {

class Entity;

namespace pellix {
class Pellix;
}

// The entity as the player character when it is the player and not in its
// dead state; null for any other entity and for a dead player. The save
// points and the pick-ups answer only to it.
pellix::Pellix* livingPlayer(Entity* entity);

} // namespace quarn::pebblewick
