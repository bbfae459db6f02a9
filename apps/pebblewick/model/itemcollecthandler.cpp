#include "apps/pebblewick/model/itemcollecthandler.h"

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/model/livingplayer.h"
#include "apps/pebblewick/model/trigger.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"

namespace quarn::pebblewick {

bool ItemCollectHandler::canTrigger(Trigger*, Entity* entity) { return livingPlayer(entity) != nullptr; }

void ItemCollectHandler::trigger(Trigger* trigger, Entity* entity)
{
    // Removing the item from the world may release it and with it this
    // handler: the world, the sound and the player are taken and held
    // first.
    const trigger::TriggerHandlerRefPtr self(this);
    const TriggerRefPtr item(trigger);
    const char* soundKey = m_soundKey;
    pellix::Pellix* player = livingPlayer(entity);
    WorldModel* world = item->getWorldModel();
    if (!player || !world)
        return;
    const pellix::PellixRefPtr heldPlayer(player);
    if (pellix::PlayerProgress* progress = player->getPlayerProgress())
        progress->collectItem(item.get());
    world->removeEntity(item.get());
    if (soundKey)
        playSoundOnNode(player->getNode(), soundKey);
}

} // namespace quarn::pebblewick
