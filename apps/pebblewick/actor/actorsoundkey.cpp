/*
 * Picks the sound key by what the actor stands on; a missing character, ground or sound
 * configuration falls through to one shared default.
 */
#include "apps/pebblewick/actor/actorsoundkey.h"

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actorcharactercontroller.h"

namespace quarn::pebblewick {

std::string actorSoundKey(const Actor& actor, const std::string& event)
{
    const ActorCharacterController* character = actor.getCharacterController();
    // A configuration "wood" and event "step" give "sounds.wood.step".
    const Entity* ground = character ? character->getGroundEntity() : nullptr;
    if (ground && !ground->getSoundConfiguration().empty())
        return "sounds." + ground->getSoundConfiguration() + "." + event;
    return "sounds.pellix." + event;
}

} // namespace quarn::pebblewick
