#pragma once

#include "apps/pebblewick/model/triggerhandler.h"
#include "apps/pebblewick/scenario/recordedcalls.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {

// Plays the cutscene an item names when the player reaches it, and backs the
// world up. A trigger handler of the world's items (the handler interface is
// header-only, so no link to the world follows).
//
// Records its calls until the director's own work lands.
class PlayCutsceneHandler : public trigger::TriggerHandler, public RecordedCalls
{
public:
    // Only for the living player.
    bool canTrigger(Trigger* trigger, Entity* entity) override;
    void trigger(Trigger* trigger, Entity* entity) override;
};

using PlayCutsceneHandlerRefPtr = quarn::core::RefPtr<PlayCutsceneHandler>;

} // namespace quarn::pebblewick
