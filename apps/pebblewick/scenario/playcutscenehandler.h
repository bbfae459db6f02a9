#pragma once

#include "apps/pebblewick/model/triggerhandler.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {

// Plays the cutscene an item names when the player reaches it, and backs the
// world up. A trigger handler of the world's items (the handler interface is
// header-only, so no link to the world follows).
// It finds the current level, the player and the item through the level's
// face for the director.
class PlayCutsceneHandler : public trigger::TriggerHandler
{
public:
    // Only for the living player.
    bool canTrigger(Trigger* trigger, Entity* entity) override;
    void trigger(Trigger* trigger, Entity* entity) override;
};

using PlayCutsceneHandlerRefPtr = quarn::core::RefPtr<PlayCutsceneHandler>;

} // namespace quarn::pebblewick
