/*
 * Narrows a state's actor to Pellix, giving null for any other actor.
 */
#include "apps/pebblewick/pellix/pellixstate.h"

#include "apps/pebblewick/pellix/pellix.h"

namespace quarn::pebblewick::pellix {

Pellix* PellixState::getPellix() const
{
    return dynamic_cast<Pellix*>(m_actor);
}

} // namespace quarn::pebblewick::pellix
