// The player's dead state, known to scripts by name.

#include "apps/pebblewick/pellix/deadstate.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectDeadState()
{
    return quarn::reflect::Reflector<quarn::pebblewick::pellix::deadstate::DeadState>(
               "quarn::pebblewick::pellix::deadstate::DeadState")
        .base<quarn::pebblewick::pellix::PellixState>()
        .type();
}

} // namespace quarn::pebblewickreflectors
