/*
 * Describes Ghorm, its portal, its states and its two controllers to the reflection system, so
 * that they can be reached by name. Each function builds a Reflector from the qualified type name
 * and chains bases, constructors, properties and methods onto it. reflectGhormTypes runs them all
 * and drops the types they return, so the effect that counts is what the Reflectors register.
 * Ghorm and GhormPortal carry a serialization annotation; the states and controllers do not.
 */
#include "apps/pebblewick/actor/behavior.h"
#include "apps/pebblewick/ghorm/attackstate.h"
#include "apps/pebblewick/ghorm/cursebubblecontroller.h"
#include "apps/pebblewick/ghorm/ghorm.h"
#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"
#include "apps/pebblewick/ghorm/ghormportal.h"
#include "apps/pebblewick/ghorm/idlestate.h"
#include "apps/pebblewick/ghorm/jumpstate.h"
#include "apps/pebblewick/ghorm/state.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::pebblewickreflectors {

using quarn::pebblewick::Ghorm;
using quarn::pebblewick::GhormPortal;
using quarn::reflect::Reflector;
namespace ghorm = quarn::pebblewick::ghorm;

quarn::reflect::Type* reflectGhormPortal()
{
    // Both ids have a getter and a setter, so a loader can make an empty portal with the plain
    // constructor and fill them in afterwards.
    return Reflector<GhormPortal>("quarn::pebblewick::GhormPortal")
        .base<quarn::pebblewick::Trigger>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("portalId", &GhormPortal::getPortalId, &GhormPortal::setPortalId)
        .property("nextPortalId", &GhormPortal::getNextPortalId, &GhormPortal::setNextPortalId)
        .method("jumpToNextPortal", &GhormPortal::jumpToNextPortal)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectGhorm()
{
    using quarn::pebblewick::actor::BehaviorRefPtr;
    // Kept as a named object instead of one long chain, because the container set-up further down
    // has to ask it for lastProperty().
    Reflector<Ghorm> reflector("quarn::pebblewick::Ghorm");
    reflector.base<quarn::pebblewick::Actor>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .constant("IDENTIFIER", Ghorm::IDENTIFIER)
        .method("jumpToPortal", &Ghorm::jumpToPortal)
        .method("enableCurseBubble", &Ghorm::enableCurseBubble)
        .method("resetPosition", &Ghorm::resetPosition)
        .method("removeAllAndAdd", &Ghorm::removeAllAndAdd);
    // Queued by scripts while the level runs; level files leave it out.
    reflector.property("behaviors", &Ghorm::getBehaviors)
        .annotateProperty(new quarn::serialize::SerializationAnnotation(true));
    // lastProperty() must still be "behaviors" at this point; a property added in between would
    // receive these accessors instead. The four functions are, in order, list, add, remove and
    // clear. The elements are BehaviorRefPtr while Ghorm's own add and remove are handed the bare
    // pointer, hence the get() calls.
    quarn::assetsreflectors::makeContainer<Ghorm, BehaviorRefPtr>(
        reflector.lastProperty(),
        {[](Ghorm& owner) { return owner.getBehaviors(); },
         [](Ghorm& owner, const BehaviorRefPtr& behavior) { owner.addBehavior(behavior.get()); },
         [](Ghorm& owner, const BehaviorRefPtr& behavior) { owner.removeBehavior(behavior.get()); },
         [](Ghorm& owner) { owner.clearBehaviors(); }});
    return reflector.refPtr().type();
}

quarn::reflect::Type* reflectGhormStates()
{
    // State gets no constructor entry, so this description serves as the common base of the three
    // states below and not for making objects.
    Reflector<ghorm::State>("quarn::pebblewick::ghorm::State").base<quarn::pebblewick::ActorState>().refPtr();
    Reflector<ghorm::IdleState>("quarn::pebblewick::ghorm::IdleState")
        .base<ghorm::State>()
        .constructor<Ghorm*>({"ghorm"})
        .refPtr();
    Reflector<ghorm::AttackState>("quarn::pebblewick::ghorm::AttackState")
        .base<ghorm::State>()
        .constructor<Ghorm*>({"ghorm"})
        .refPtr();
    // The names in braces pair up with the constructor arguments by position: "ghorm" for the
    // Ghorm pointer, "portal" for the integer. An argument added to one list needs its partner in
    // the other.
    return Reflector<ghorm::JumpState>("quarn::pebblewick::ghorm::JumpState")
        .base<ghorm::State>()
        .constructor<Ghorm*, std::int32_t>({"ghorm", "portal"})
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectGhormAnimationController()
{
    // Registered along with the animation controller, whose type is the one returned. Neither of
    // the two has a constructor entry, so their methods can be called on an existing controller,
    // but the description offers no way to create one.
    Reflector<ghorm::CurseBubbleController>("quarn::pebblewick::ghorm::CurseBubbleController")
        .base<quarn::core::Controller>()
        .method("setBubbleVisible", &ghorm::CurseBubbleController::setBubbleVisible)
        .refPtr();
    return Reflector<ghorm::GhormAnimationController>("quarn::pebblewick::ghorm::GhormAnimationController")
        .base<quarn::pebblewick::ActorAnimationController>()
        .method("playIdle", &ghorm::GhormAnimationController::playIdle)
        .method("playStonesLoop", &ghorm::GhormAnimationController::playStonesLoop)
        .method("playAngry", &ghorm::GhormAnimationController::playAngry)
        .method("playThrow", &ghorm::GhormAnimationController::playThrow)
        .method("playJumpStart", &ghorm::GhormAnimationController::playJumpStart)
        .method("playLanding", &ghorm::GhormAnimationController::playLanding)
        .refPtr()
        .type();
}

void reflectGhormTypes()
{
    reflectGhormPortal();
    reflectGhormStates();
    reflectGhormAnimationController();
    reflectGhorm();
}

} // namespace quarn::pebblewickreflectors
