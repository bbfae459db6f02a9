/*
 * Registers the Dottie creature, the hole and spawn triggers it works with, and the state classes
 * that drive it. The creature's States enumeration and the state classes are two parallel lists:
 * each enumerator has a class of matching name, and both are written out by hand. The hole, the
 * creature and the spawner carry serialization annotations and default constructors, while a state
 * is constructed with its owner and has no serialization annotation.
 */
#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/dottie/dottiespawn.h"
#include "apps/pebblewick/dottie/dottiestates.h"
#include "apps/pebblewick/model/dottiehole.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::pebblewickreflectors {

namespace {

using quarn::pebblewick::Dottie;
using quarn::reflect::Reflector;
namespace dottie = quarn::pebblewick::dottie;

// A state class scripts make with the creature it belongs to.
template <class S, class Base>
void reflectState(const char* name)
{
    // The template keyword is needed because Reflector<S> depends on S; without it the compiler
    // would read the following angle bracket as less-than. The single constructor takes the
    // creature as an argument called owner, and no default constructor is offered, so a state
    // can't be made through reflection without that argument.
    Reflector<S>(name).template base<Base>().template constructor<Dottie*>({"owner"}).refPtr();
}

} // namespace

quarn::reflect::Type* reflectDottieHole()
{
    using quarn::pebblewick::DottieHole;
    // A default constructor together with the id property lets a hole be made empty and given its
    // identity afterwards.
    return Reflector<DottieHole>("quarn::pebblewick::DottieHole")
        .base<quarn::pebblewick::Trigger>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("dottieHoleId", &DottieHole::getDottieHoleId, &DottieHole::setDottieHoleId)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectDottie()
{
    // A named reflector replaces the single chain used elsewhere. The separate statements all act
    // on this one object, so the type returned at the end holds everything added along the way.
    Reflector<Dottie> reflector("quarn::pebblewick::Dottie");
    reflector.base<quarn::pebblewick::Actor>();
    reflector.annotate(new quarn::serialize::SerializationAnnotation);
    reflector.constructor<>();
    // Names and values are paired by hand. An enumerator added to Dottie::States stays unknown to
    // reflection until it is listed here, and its class needs its own line in reflectDottieStates.
    reflector.enumeration<Dottie::States>("quarn::pebblewick::Dottie::States",
                                          {{"STATE_IDLE", Dottie::STATE_IDLE},
                                           {"STATE_COVER", Dottie::STATE_COVER},
                                           {"STATE_THROW", Dottie::STATE_THROW},
                                           {"STATE_WATCH", Dottie::STATE_WATCH},
                                           {"STATE_DISABLED", Dottie::STATE_DISABLED},
                                           {"STATE_WALK", Dottie::STATE_WALK},
                                           {"STATE_FLEE", Dottie::STATE_FLEE},
                                           {"STATE_APPEAR", Dottie::STATE_APPEAR},
                                           {"STATE_JUMPINHOLE", Dottie::STATE_JUMPINHOLE},
                                           {"STATE_JUMPDEAD", Dottie::STATE_JUMPDEAD},
                                           {"STATE_WALKWAYPOINT", Dottie::STATE_WALKWAYPOINT},
                                           {"STATE_CUTSCENE", Dottie::STATE_CUTSCENE}});
    // These properties are readable and writable. IDENTIFIER sits among them as a constant, so it
    // has a value but no setter.
    reflector.property("scale", &Dottie::getScale, &Dottie::setScale)
        .property("range", &Dottie::getRange, &Dottie::setRange)
        .property("resource", &Dottie::getResource, &Dottie::setResource)
        .constant("IDENTIFIER", Dottie::IDENTIFIER)
        .property("targetDottieHole", &Dottie::getTargetDottieHole, &Dottie::setTargetDottieHole)
        .property("testForStationary", &Dottie::getTestForStationary, &Dottie::setTestForStationary)
        .property("isPacifist", &Dottie::getIsPacifist, &Dottie::setIsPacifist)
        .refPtr();
    return reflector.type();
}

void reflectDottieStates()
{
    // The common base is registered by hand instead of through reflectState, since that helper
    // would add a constructor taking an owner. It is given none, and so serves only as the link
    // between the concrete states and ActorState.
    Reflector<dottie::State>("quarn::pebblewick::dottie::State").base<quarn::pebblewick::ActorState>().refPtr();
    reflectState<dottie::DottieIdleState, dottie::State>("quarn::pebblewick::dottie::DottieIdleState");
    reflectState<dottie::DottieWatchState, dottie::State>("quarn::pebblewick::dottie::DottieWatchState");
    reflectState<dottie::DottieThrowState, dottie::State>("quarn::pebblewick::dottie::DottieThrowState");
    reflectState<dottie::DottieCoverState, dottie::State>("quarn::pebblewick::dottie::DottieCoverState");
    reflectState<dottie::DottieDisabledState, dottie::State>("quarn::pebblewick::dottie::DottieDisabledState");
    reflectState<dottie::DottieCutsceneState, dottie::State>("quarn::pebblewick::dottie::DottieCutsceneState");
    // Walking must be placed before the five states below, which name it as their base. They reach
    // dottie::State through it: fleeing, for example, is a DottieWalkState, then a State, then an
    // ActorState.
    reflectState<dottie::DottieWalkState, dottie::State>("quarn::pebblewick::dottie::DottieWalkState");
    reflectState<dottie::DottieFleeState, dottie::DottieWalkState>("quarn::pebblewick::dottie::DottieFleeState");
    reflectState<dottie::DottieAppearState, dottie::DottieWalkState>(
        "quarn::pebblewick::dottie::DottieAppearState");
    reflectState<dottie::DottieJumpInHoleState, dottie::DottieWalkState>(
        "quarn::pebblewick::dottie::DottieJumpInHoleState");
    reflectState<dottie::DottieJumpDeadState, dottie::DottieWalkState>(
        "quarn::pebblewick::dottie::DottieJumpDeadState");
    reflectState<dottie::DottieWalkWaypointState, dottie::DottieWalkState>(
        "quarn::pebblewick::dottie::DottieWalkWaypointState");
}

quarn::reflect::Type* reflectDottieSpawn()
{
    using dottie::DottieSpawn;
    // The interval is exposed as data, while spawnDottie can also be called by name, so a script
    // can ask for a creature directly.
    return Reflector<DottieSpawn>("quarn::pebblewick::dottie::DottieSpawn")
        .base<quarn::pebblewick::Trigger>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("spawnInterval", &DottieSpawn::getSpawnInterval, &DottieSpawn::setSpawnInterval)
        .method("spawnDottie", &DottieSpawn::spawnDottie)
        .refPtr()
        .type();
}

void reflectCreatures()
{
    // Holes and the creature precede the states, whose constructors take a Dottie pointer.
    reflectDottieHole();
    reflectDottie();
    reflectDottieStates();
    reflectDottieSpawn();
}

} // namespace quarn::pebblewickreflectors
