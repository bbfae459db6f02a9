/*
 * Registers the actor animation controller under its qualified name, giving it two bases and
 * ref-pointer support but no constructor, so this registration offers no way to create one.
 */
#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/type.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectActorAnimationController()
{
    return quarn::reflect::Reflector<quarn::pebblewick::ActorAnimationController>(
               "quarn::pebblewick::ActorAnimationController")
        .base<quarn::core::Controller>()
        .base<quarn::pebblewick::ActorController>()
        .refPtr()
        .type();
}

} // namespace quarn::pebblewickreflectors
