#pragma once

#include "apps/pebblewick/scenario/recordedcalls.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {

class Entity;
class Trigger;

// Plays the cutscene an item names when the player reaches it, and backs the
// world up.
//
// Records its calls until the trigger handlers of the world land; it then
// derives from their handler interface.
class PlayCutsceneHandler : public quarn::core::RefCounted, public RecordedCalls
{
public:
    // Only for the living player.
    virtual bool canTrigger(Trigger* trigger, Entity* entity);
    virtual void trigger(Trigger* trigger, Entity* entity);
};

using PlayCutsceneHandlerRefPtr = quarn::core::RefPtr<PlayCutsceneHandler>;

} // namespace quarn::pebblewick
