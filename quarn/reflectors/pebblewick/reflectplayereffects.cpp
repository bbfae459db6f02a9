/*
 * Registers the player's effect controller, which scripts get from the player's effectController
 * property.
 */
#include "apps/pebblewick/pellix/controllers/effectcontroller.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

using quarn::reflect::Reflector;

// flurSystem has a getter and no setter: scripts can work on the system they are handed, but not
// assign another in its place.
quarn::reflect::Type* reflectPlayerEffectController()
{
    using quarn::pebblewick::pellix::controllers::EffectController;
    // Scripts steer the flur that runs ahead of the player.
    return Reflector<EffectController>("quarn::pebblewick::pellix::controllers::EffectController")
        .base<quarn::pebblewick::ActorEffectController>()
        .property("flurSystem", &EffectController::getFlurSystem)
        .refPtr()
        .type();
}

void reflectPlayerEffects() { reflectPlayerEffectController(); }

} // namespace quarn::pebblewickreflectors
