/*
 * Registers the actor family with the reflection system: controllers, states, the actor itself and
 * the buggy. Each function builds one type through a Reflector chain and returns it, and
 * reflectActors runs them in turn, including the animation controller's function from its own
 * source file. Only the buggy gets a constructor and a serialization annotation here. The string
 * names are what reflection looks types and members up by, so changing one changes what callers
 * must ask for.
 */
#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/actor/actorcontroller.h"
#include "apps/pebblewick/actor/actoreffectcontroller.h"
#include "apps/pebblewick/actor/actorstate.h"
#include "apps/pebblewick/actor/buggy.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::pebblewickreflectors {

using quarn::pebblewick::Actor;
using quarn::pebblewick::ActorCharacterController;
using quarn::pebblewick::ActorController;
using quarn::pebblewick::ActorEffectController;
using quarn::pebblewick::ActorState;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectActorController()
{
    return Reflector<ActorController>("quarn::pebblewick::ActorController").type();
}

quarn::reflect::Type* reflectActorState()
{
    return Reflector<ActorState>("quarn::pebblewick::ActorState")
        .base<quarn::core::RefCounted>()
        .property("actor", &ActorState::getActor)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectActor()
{
    // Properties given a single accessor are read-only through reflection. Just resetPosition and
    // resetRotation carry setters; the state is changed through the methods instead, such as
    // switchStateByFlag.
    return Reflector<Actor>("quarn::pebblewick::Actor")
        .base<quarn::pebblewick::Entity>()
        .property("currentState", &Actor::getCurrentState)
        .property("cal3dAnimationController", &Actor::getCal3DAnimationController)
        .property("characterController", &Actor::getCharacterController)
        .property("effectController", &Actor::getEffectController)
        .property("scene", &Actor::getScene)
        .property("resetPosition", &Actor::getResetPosition, &Actor::setResetPosition)
        .property("resetRotation", &Actor::getResetRotation, &Actor::setResetRotation)
        .method("getState", &Actor::getState)
        .method("addState", &Actor::addState)
        .method("stateIs", &Actor::stateIs)
        .method("createState", &Actor::createState)
        .method("switchStateByFlag", &Actor::switchStateByFlag)
        .refPtr()
        .type();
}

// The player's registrations run this again; registering anew would append
// the bases a second time, so later runs hand back the first run's type.
quarn::reflect::Type* reflectActorCharacterController()
{
    // One string serves both the lookup and the registration, so the two can't drift apart and
    // defeat the check for an earlier run.
    const char* name = "quarn::pebblewick::ActorCharacterController";
    // Being known by name is not enough to return early: a type with no bases still goes through
    // the registration below. On the first full run two bases are added; on the next, bases() is
    // non-empty and the same type comes back unchanged.
    if (quarn::reflect::Type* known = quarn::reflect::TypeRegistry::instance().getTypeByName(name))
        if (!known->bases().empty())
            return known;
    return Reflector<ActorCharacterController>(name)
        .base<quarn::physics::CharacterController>()
        .base<ActorController>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectActorEffectController()
{
    return Reflector<ActorEffectController>("quarn::pebblewick::ActorEffectController")
        .base<ActorController>()
        .base<quarn::core::RefCounted>()
        .refPtr()
        .type();
}

// Levels hold buggies, so their caches must make one again with its start
// pose; the vehicle and its controller are made when it enters the world.
quarn::reflect::Type* reflectBuggy()
{
    using quarn::pebblewick::Buggy;
    return Reflector<Buggy>("quarn::pebblewick::Buggy")
        .base<quarn::pebblewick::Entity>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("position", &Buggy::getPosition, &Buggy::setPosition)
        .property("orientation", &Buggy::getOrientation, &Buggy::setOrientation)
        .constant("IDENTIFIER", Buggy::IDENTIFIER)
        .refPtr()
        .type();
}

void reflectActors()
{
    // ActorController goes first because the character, effect and animation controllers below
    // name it as a base.
    reflectActorController();
    reflectActorState();
    reflectActor();
    reflectActorCharacterController();
    reflectActorEffectController();
    reflectActorAnimationController();
    reflectBuggy();
}

} // namespace quarn::pebblewickreflectors
