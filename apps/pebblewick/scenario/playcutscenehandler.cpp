#include "apps/pebblewick/scenario/playcutscenehandler.h"

namespace quarn::pebblewick {

bool PlayCutsceneHandler::canTrigger(Trigger* trigger, Entity* entity)
{
    record("canTrigger", static_cast<const void*>(trigger), static_cast<const void*>(entity));
    return false;
}

void PlayCutsceneHandler::trigger(Trigger* trigger, Entity* entity)
{
    record("trigger", static_cast<const void*>(trigger), static_cast<const void*>(entity));
}

} // namespace quarn::pebblewick
