/*
 * Registers the player class, its state class, its strategies and the ways it can die for scripts.
 * reflectPlayer is the entry: it first secures the actors' character controller, then registers
 * the enumeration, the state, the strategies and last the player itself. A script that holds a
 * Pellix reaches its controllers, hud, camera and progress through properties. On a PellixState it
 * can read and set the strategies for input, animation and camera. Among the strategies a base
 * class is registered ahead of those derived from it.
 */
#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/fx/camerashakecontroller.h"
#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/animationstrategy.h"
#include "apps/pebblewick/pellix/basestrategy.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/camerastrategy.h"
#include "apps/pebblewick/pellix/inputstrategy.h"
#include "apps/pebblewick/pellix/lookcamerastrategy.h"
#include "apps/pebblewick/pellix/mannerofdeath.h"
#include "apps/pebblewick/pellix/controllers/effectcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/rotationcamerastrategy.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registerenumeration.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::pebblewickreflectors {

namespace {

namespace pellix = quarn::pebblewick::pellix;
namespace strategies = quarn::pebblewick::pellix::strategies;
using pellix::Pellix;
using quarn::reflect::Reflector;

} // namespace

quarn::reflect::Type* reflectMannerOfDeath()
{
    using namespace pellix::deadstate;
    // The registered name puts the enumeration inside DeadState, while in C++ it is found through
    // the deadstate namespace opened above. Scripts go by the registered name, so the string does
    // not follow from the C++ path and can't be rebuilt from it. The value behind a name is the
    // enumerator itself: MOD_HITBYSTONE keeps its meaning for scripts even if its number changes
    // in the header.
    return quarn::reflect::registerEnumeration<MannerOfDeath>(
        "quarn::pebblewick::pellix::deadstate::DeadState::MannerOfDeath",
        {{"MOD_HITGROUND", MOD_HITGROUND},
         {"MOD_HITBYSTONE", MOD_HITBYSTONE},
         {"MOD_ENDLESSFALL", MOD_ENDLESSFALL}});
}

quarn::reflect::Type* reflectPellix()
{
    // The registration runs over several statements, so the reflector is held in a variable and
    // each chain adds to the same type. The annotation object is allocated in the call, and this
    // function keeps no pointer to it.
    Reflector<Pellix> reflector("quarn::pebblewick::pellix::Pellix");
    // A level's cache holds the player where the scene placed it; reading
    // the cache makes the player again.
    reflector.base<quarn::pebblewick::Actor>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>();
    // The restart entry (13) stays the player's own: scripts never name it.
    reflector.enumeration<Pellix::StateIndex>("quarn::pebblewick::pellix::Pellix::StateIndex",
                                              {{"STATE_ROCKET", Pellix::STATE_ROCKET},
                                               {"STATE_AIM", Pellix::STATE_AIM},
                                               {"STATE_CUT", Pellix::STATE_CUT},
                                               {"STATE_ROPE", Pellix::STATE_ROPE},
                                               {"STATE_WALK", Pellix::STATE_WALK},
                                               {"STATE_DEAD", Pellix::STATE_DEAD},
                                               {"STATE_BUGGY", Pellix::STATE_BUGGY},
                                               {"STATE_FREECAMERA", Pellix::STATE_FREECAMERA},
                                               {"STATE_FREEFLY", Pellix::STATE_FREEFLY},
                                               {"STATE_FOLLOW", Pellix::STATE_FOLLOW},
                                               {"STATE_CONFUSED", Pellix::STATE_CONFUSED},
                                               {"STATE_DUZOVEVEZU", Pellix::STATE_DUZOVEVEZU},
                                               {"STATE_CUTSCENE", Pellix::STATE_CUTSCENE}});
    // The controllers, hud, camera and playerProgress are given a getter alone: scripts can work
    // on what they get but have no property setter to swap it. Just maximumFallSpeed and range
    // come with one. animationController and effectController lead to getPellixAnimationController
    // and getPellixEffectController, so these two property names can't be derived from their
    // getters.
    reflector.property("animationController", &Pellix::getPellixAnimationController)
        .property("cameraController", &Pellix::getCameraController)
        .property("effectController", &Pellix::getPellixEffectController)
        .property("cameraShakeController", &Pellix::getCameraShakeController)
        .property("hud", &Pellix::getHud)
        .property("camera", &Pellix::getCamera)
        .property("playerProgress", &Pellix::getPlayerProgress)
        .constant("IDENTIFIER", Pellix::IDENTIFIER)
        .method("die", &Pellix::die)
        .property("maximumFallSpeed", &Pellix::getMaximumFallSpeed, &Pellix::setMaximumFallSpeed)
        .property("range", &Pellix::getRange, &Pellix::setRange)
        .method("jumpToPortal", &Pellix::jumpToPortal)
        .refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectPellixState()
{
    // Each strategy has its own setter, so a script can set one without naming the other two. No
    // constructor is registered here: scripts are handed a state, they do not make one through
    // this type.
    return Reflector<pellix::PellixState>("quarn::pebblewick::pellix::PellixState")
        .base<quarn::pebblewick::ActorState>()
        .property("inputStrategy", &pellix::PellixState::getInputStrategy,
                  &pellix::PellixState::setInputStrategy)
        .property("animationStrategy", &pellix::PellixState::getAnimationStrategy,
                  &pellix::PellixState::setAnimationStrategy)
        .property("cameraStrategy", &pellix::PellixState::getCameraStrategy,
                  &pellix::PellixState::setCameraStrategy)
        .refPtr()
        .type();
}

void reflectPlayerStrategies()
{
    // BaseStrategy comes first because the animation and camera strategies name it as their base.
    // The chains in this function end at refPtr(), since nobody needs the resulting types.
    Reflector<strategies::BaseStrategy>("quarn::pebblewick::pellix::strategies::BaseStrategy")
        .base<quarn::core::RefCounted>()
        .refPtr();
    Reflector<strategies::AnimationStrategy>("quarn::pebblewick::pellix::strategies::AnimationStrategy")
        .base<strategies::BaseStrategy>()
        .refPtr();
    // Stands ahead of LookCameraStrategy and RotationCameraStrategy, which both name it as their
    // base further down.
    Reflector<strategies::CameraStrategy>("quarn::pebblewick::pellix::strategies::CameraStrategy")
        .base<strategies::BaseStrategy>()
        .refPtr();
    // InputStrategy hangs directly on RefCounted and not on BaseStrategy, so what is registered
    // for BaseStrategy does not reach it.
    Reflector<strategies::InputStrategy> input("quarn::pebblewick::pellix::strategies::InputStrategy");
    input.base<quarn::core::RefCounted>();
    input.enumeration<strategies::InputStrategy::Device>(
        "quarn::pebblewick::pellix::strategies::InputStrategy::Device",
        {{"DEVICE_PAD", strategies::InputStrategy::DEVICE_PAD},
         {"DEVICE_KEYBOARD", strategies::InputStrategy::DEVICE_KEYBOARD}});
    input.refPtr();
    Reflector<strategies::LookCameraStrategy>("quarn::pebblewick::pellix::strategies::LookCameraStrategy")
        .base<strategies::CameraStrategy>()
        .refPtr();
    Reflector<strategies::RotationCameraStrategy>(
        "quarn::pebblewick::pellix::strategies::RotationCameraStrategy")
        .base<strategies::CameraStrategy>()
        .refPtr();
}

void reflectPlayer()
{
    // The player's character controller derives from the actors' one, which
    // this makes sure of however the registrations are ordered.
    reflectActorCharacterController();
    reflectMannerOfDeath();
    // PellixState goes in before the strategies that its properties are about, so this order does
    // not follow the property types.
    reflectPellixState();
    reflectPlayerStrategies();
    reflectPellix();
}

} // namespace quarn::pebblewickreflectors
