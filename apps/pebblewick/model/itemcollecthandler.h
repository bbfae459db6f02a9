#pragma once

#include "apps/pebblewick/model/triggerhandler.h"

namespace quarn::pebblewick {

// Picks an item up for the living player: the player's progress records
// it, the world loses it and its pick-up sound plays at the player.
class ItemCollectHandler : public trigger::TriggerHandler
{
public:
    // A fixed text that outlives the handler, or null for no sound.
    explicit ItemCollectHandler(const char* soundKey) : m_soundKey(soundKey) {}

    bool canTrigger(Trigger* trigger, Entity* entity) override;
    void trigger(Trigger* trigger, Entity* entity) override;

    const char* getSoundKey() const { return m_soundKey; }

private:
    const char* m_soundKey;
};

using ItemCollectHandlerRefPtr = quarn::core::RefPtr<ItemCollectHandler>;

} // namespace quarn::pebblewick
