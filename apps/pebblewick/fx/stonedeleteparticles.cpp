#include "apps/pebblewick/fx/stonedeleteparticles.h"

#include "apps/pebblewick/scenario/recordedcalls.h"

namespace quarn::pebblewick {

void spawnStoneDeleteParticles(Entity* entity)
{
    recordedFunctionCalls().record("spawnStoneDeleteParticles", static_cast<const void*>(entity));
}

} // namespace quarn::pebblewick
