#include "apps/pebblewick/model/livingplayer.h"

#include "apps/pebblewick/pellix/pellix.h"

namespace quarn::pebblewick {

pellix::Pellix* livingPlayer(Entity* entity)
{
    // Told apart by class identifier; the cast guards against a stand-in
    // that borrows the player's identifier.
    if (!entity || entity->identifier() != pellix::Pellix::IDENTIFIER)
        return nullptr;
    auto* player = dynamic_cast<pellix::Pellix*>(entity);
    if (!player)
        return nullptr;
    // A player without a dead state cannot be in it.
    const ActorState* dead = player->getState(pellix::Pellix::STATE_DEAD);
    if (dead && player->getCurrentState() == dead)
        return nullptr;
    return player;
}

} // namespace quarn::pebblewick
