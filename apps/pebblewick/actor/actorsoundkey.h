#pragma once

#include <string>

namespace quarn::pebblewick {

class Actor;

// The asset key of an actor's sound event: "sounds." + the sound
// configuration of the entity the actor stands on + "." + event, or the
// player's own "sounds.pellix." + event in the air, on ground without a
// configuration, and for an actor without a character.
std::string actorSoundKey(const Actor& actor, const std::string& event);

} // namespace quarn::pebblewick
