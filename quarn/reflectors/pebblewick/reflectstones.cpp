/*
 * Describes the stone throwing system to the reflection system: the states a stone goes through,
 * the controllers that hold a list of states, and the behaviors that work with them. A Behavior
 * carries a stone controller template, a controller carries states, and a LoopBehavior carries
 * further behaviors, so a script can assemble a whole attack from these parts. The two lists are
 * editable containers whose changes run through the owner's methods. reflectStones is the entry
 * point and registers base types ahead of the types derived from them.
 */
#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actorstonecontroller.h"
#include "apps/pebblewick/actor/behavior.h"
#include "apps/pebblewick/ghorm/circleandthrowbehavior.h"
#include "apps/pebblewick/ghorm/circlebehavior.h"
#include "apps/pebblewick/ghorm/holdanimationstate.h"
#include "apps/pebblewick/ghorm/idleanimationstate.h"
#include "apps/pebblewick/ghorm/liftmultipleobjectsbehavior.h"
#include "apps/pebblewick/ghorm/loopbehavior.h"
#include "apps/pebblewick/ghorm/shotgunbehavior.h"
#include "apps/pebblewick/ghorm/throwanimationstate.h"
#include "apps/pebblewick/ghorm/throwstonebehavior.h"
#include "apps/pebblewick/model/stone/circlestate.h"
#include "apps/pebblewick/model/stone/delaystate.h"
#include "apps/pebblewick/model/stone/followobjectstate.h"
#include "apps/pebblewick/model/stone/followpointstate.h"
#include "apps/pebblewick/model/stone/liftstate.h"
#include "apps/pebblewick/model/stone/returntooriginstate.h"
#include "apps/pebblewick/model/stone/stonecontroller.h"
#include "apps/pebblewick/model/stone/throwstate.h"
#include "apps/pebblewick/model/stone/zerogravitystate.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

using quarn::reflect::Reflector;
namespace stone = quarn::pebblewick::stone;
namespace actor = quarn::pebblewick::actor;
namespace ghorm = quarn::pebblewick::ghorm;

// Each statement registers one state; only the Type of the last, ThrowState, is returned. The
// others are described for their side effect, so their order matters only to keep bases ahead of
// derived types.
quarn::reflect::Type* reflectStoneStates()
{
    // The base state has no constructor entry, so scripts create one of the concrete states below.
    // stoneController and clone are declared here once for the whole family.
    Reflector<stone::StoneState>("quarn::pebblewick::stone::StoneState")
        .base<quarn::core::RefCounted>()
        .property("stoneController", &stone::StoneState::getStoneController,
                  &stone::StoneState::setStoneController)
        .method("clone", &stone::StoneState::clone)
        .refPtr();
    Reflector<stone::ZeroGravityState>("quarn::pebblewick::stone::ZeroGravityState")
        .base<stone::StoneState>()
        .constructor<>()
        .refPtr();
    Reflector<stone::ReturnToOriginState>("quarn::pebblewick::stone::ReturnToOriginState")
        .base<stone::StoneState>()
        .constructor<>()
        .refPtr();
    // ThrowAnimationState, described further down, builds on this type and takes its duration from
    // here.
    Reflector<stone::DelayState>("quarn::pebblewick::stone::DelayState")
        .base<stone::StoneState>()
        .constructor<>()
        .property("duration", &stone::DelayState::getDuration, &stone::DelayState::setDuration)
        .refPtr();
    Reflector<stone::LiftState>("quarn::pebblewick::stone::LiftState")
        .base<stone::StoneState>()
        .constructor<>()
        .property("height", &stone::LiftState::getHeight, &stone::LiftState::setHeight)
        .property("duration", &stone::LiftState::getDuration, &stone::LiftState::setDuration)
        .refPtr();
    Reflector<stone::FollowPointState>("quarn::pebblewick::stone::FollowPointState")
        .base<stone::StoneState>()
        .constructor<>()
        .property("offset", &stone::FollowPointState::getOffset, &stone::FollowPointState::setOffset)
        .property("duration", &stone::FollowPointState::getDuration, &stone::FollowPointState::setDuration)
        .property("point", &stone::FollowPointState::getPoint, &stone::FollowPointState::setPoint)
        .refPtr();
    // Adds only the entity to follow; offset, duration and point come from FollowPointState.
    Reflector<stone::FollowObjectState>("quarn::pebblewick::stone::FollowObjectState")
        .base<stone::FollowPointState>()
        .constructor<>()
        .property("followEntity", &stone::FollowObjectState::getFollowEntity,
                  &stone::FollowObjectState::setFollowEntity)
        .refPtr();
    // This is the deepest state in the family. Besides its own axis, radius and speed it has
    // followEntity from FollowObjectState and offset, duration and point from FollowPointState,
    // which makes seven settings, plus stoneController from StoneState. Changing a property on one
    // of those bases therefore changes this type too.
    Reflector<stone::CircleState>("quarn::pebblewick::stone::CircleState")
        .base<stone::FollowObjectState>()
        .constructor<>()
        .property("axis", &stone::CircleState::getAxis, &stone::CircleState::setAxis)
        .property("radius", &stone::CircleState::getRadius, &stone::CircleState::setRadius)
        .property("speed", &stone::CircleState::getSpeed, &stone::CircleState::setSpeed)
        .refPtr();
    // The target can be given as an entity or as a position, through separate properties. The
    // property strings are the names scripts use, so homming and shutgun have to keep this
    // spelling for scripts that set them.
    return Reflector<stone::ThrowState>("quarn::pebblewick::stone::ThrowState")
        .base<stone::StoneState>()
        .constructor<>()
        .property("homming", &stone::ThrowState::getHomming, &stone::ThrowState::setHomming)
        .property("shutgun", &stone::ThrowState::getShutgun, &stone::ThrowState::setShutgun)
        .property("targetEntity", &stone::ThrowState::getTargetEntity, &stone::ThrowState::setTargetEntity)
        .property("targetPosition", &stone::ThrowState::getTargetPosition,
                  &stone::ThrowState::setTargetPosition)
        .property("duration", &stone::ThrowState::getDuration, &stone::ThrowState::setDuration)
        .property("velocity", &stone::ThrowState::getVelocity, &stone::ThrowState::setVelocity)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectStoneControllers()
{
    // The description is built in steps on a variable because the container has to be attached to
    // a property between the other calls.
    Reflector<stone::StoneController> reflector("quarn::pebblewick::stone::StoneController");
    reflector.base<quarn::core::Controller>().constructor<>();
    // This has to come directly before the container is made: lastProperty() refers to the
    // property added most recently.
    reflector.property("stoneStates", &stone::StoneController::getStoneStates);
    // The functions are read, add, remove and clear, in that order. Reading returns what
    // getStoneStates gives, while each edit is passed to the controller's own method, so the
    // controller is told of every change a script makes to the list.
    quarn::assetsreflectors::makeContainer<stone::StoneController, stone::StoneStateRefPtr>(
        reflector.lastProperty(), {[](stone::StoneController& owner) { return owner.getStoneStates(); },
                                   [](stone::StoneController& owner, const stone::StoneStateRefPtr& state) {
                                       // The container hands over a reference pointer, and the
                                       // controller's method is given the raw pointer taken from
                                       // it.
                                       owner.addStoneState(state.get());
                                   },
                                   [](stone::StoneController& owner, const stone::StoneStateRefPtr& state) {
                                       owner.removeStoneState(state.get());
                                   },
                                   [](stone::StoneController& owner) { owner.clearStoneStates(); }});
    reflector.refPtr();
    // The only constructor described takes the behavior, and the property of the same name lets a
    // script replace it later. The list of states comes from StoneController.
    return Reflector<actor::ActorStoneController>("quarn::pebblewick::actor::ActorStoneController")
        .base<stone::StoneController>()
        .constructor<actor::Behavior*>({"behavior"})
        .property("behavior", &actor::ActorStoneController::getBehavior,
                  &actor::ActorStoneController::setBehavior)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectBehavior()
{
    // The two names label the constructor arguments by position: the signed stone id comes first,
    // then the unsigned count. The same pair returns in most of the Ghorm behaviors, so a change
    // of order here would have to be made there as well.
    return Reflector<actor::Behavior>("quarn::pebblewick::actor::Behavior")
        .base<quarn::core::RefCounted>()
        .constructor<std::int32_t, unsigned int>({"stoneId", "stoneCount"})
        .property("iterations", &actor::Behavior::getIterations, &actor::Behavior::setIterations)
        .property("stoneControllerTemplate", &actor::Behavior::getStoneControllerTemplate,
                  &actor::Behavior::setStoneControllerTemplate)
        .refPtr()
        .type();
}

// Registers the behaviors and then three animation states; the Type returned is that of the last
// one, ThrowAnimationState. All the behaviors derive from Behavior, so iterations and
// stoneControllerTemplate are available on each without being repeated.
quarn::reflect::Type* reflectGhormBehaviors()
{
    // Two constructors are described, so a script can create this behavior with no arguments or
    // with a stone id and count. CircleBehavior and LiftMultipleObjectsBehavior offer the same
    // choice.
    Reflector<ghorm::CircleAndThrowBehavior>("quarn::pebblewick::ghorm::CircleAndThrowBehavior")
        .base<actor::Behavior>()
        .constructor<>()
        .constructor<std::int32_t, unsigned int>({"stoneId", "stoneCount"})
        .refPtr();
    // The state properties here and in the next three behaviors have getters alone. A script can
    // fetch a state and adjust it through that state's own properties, but cannot put another
    // state in its place.
    Reflector<ghorm::CircleBehavior>("quarn::pebblewick::ghorm::CircleBehavior")
        .base<actor::Behavior>()
        .constructor<>()
        .constructor<std::int32_t, unsigned int>({"stoneId", "stoneCount"})
        .property("followState", &ghorm::CircleBehavior::getFollowState)
        .property("circleState", &ghorm::CircleBehavior::getCircleState)
        .refPtr();
    Reflector<ghorm::LiftMultipleObjectsBehavior>("quarn::pebblewick::ghorm::LiftMultipleObjectsBehavior")
        .base<actor::Behavior>()
        .constructor<>()
        .constructor<std::int32_t, unsigned int>({"stoneId", "stoneCount"})
        .property("followState", &ghorm::LiftMultipleObjectsBehavior::getFollowState)
        .property("liftState", &ghorm::LiftMultipleObjectsBehavior::getLiftState)
        .property("delayState", &ghorm::LiftMultipleObjectsBehavior::getDelayState)
        .refPtr();
    // Unlike the behaviors above, this one and ThrowStoneBehavior have no constructor without
    // arguments, so the stone id and count must be given.
    Reflector<ghorm::ShotgunBehavior>("quarn::pebblewick::ghorm::ShotgunBehavior")
        .base<actor::Behavior>()
        .constructor<std::int32_t, unsigned int>({"stoneId", "stoneCount"})
        .property("followState", &ghorm::ShotgunBehavior::getFollowState)
        .property("throwState", &ghorm::ShotgunBehavior::getThrowState)
        .property("delayState", &ghorm::ShotgunBehavior::getDelayState)
        .refPtr();
    Reflector<ghorm::ThrowStoneBehavior>("quarn::pebblewick::ghorm::ThrowStoneBehavior")
        .base<actor::Behavior>()
        .constructor<std::int32_t, unsigned int>({"stoneId", "stoneCount"})
        .property("liftState", &ghorm::ThrowStoneBehavior::getLiftState)
        .property("throwState", &ghorm::ThrowStoneBehavior::getThrowState)
        .property("delayState", &ghorm::ThrowStoneBehavior::getDelayState)
        .refPtr();
    Reflector<ghorm::LoopBehavior> loop("quarn::pebblewick::ghorm::LoopBehavior");
    // A loop is built from its owning actor instead of a stone id and count, since the behaviors
    // in its list are the ones that carry those values.
    loop.base<actor::Behavior>().constructor<quarn::pebblewick::Actor*>({"owner"});
    loop.property("behaviors", &ghorm::LoopBehavior::getBehaviors);
    // Works like the list of stone states: the behaviors property must be the last one added, and
    // the four functions read, add, remove and clear. Edits go through the LoopBehavior methods
    // and not straight into the list.
    quarn::assetsreflectors::makeContainer<ghorm::LoopBehavior, actor::BehaviorRefPtr>(
        loop.lastProperty(), {[](ghorm::LoopBehavior& owner) { return owner.getBehaviors(); },
                              [](ghorm::LoopBehavior& owner, const actor::BehaviorRefPtr& behavior) {
                                  owner.addBehavior(behavior.get());
                              },
                              [](ghorm::LoopBehavior& owner, const actor::BehaviorRefPtr& behavior) {
                                  owner.removeBehavior(behavior.get());
                              },
                              [](ghorm::LoopBehavior& owner) { owner.clearBehaviors(); }});
    loop.refPtr();
    // The animation states are stone states too, which allows them in a controller's stoneStates
    // list next to the states described at the top.
    Reflector<ghorm::HoldAnimationState>("quarn::pebblewick::ghorm::HoldAnimationState")
        .base<stone::StoneState>()
        .constructor<>()
        .refPtr();
    Reflector<ghorm::IdleAnimationState>("quarn::pebblewick::ghorm::IdleAnimationState")
        .base<stone::StoneState>()
        .constructor<>()
        .refPtr();
    // The base is DelayState and not StoneState as for the two before it, so this state has a
    // duration that scripts can set.
    return Reflector<ghorm::ThrowAnimationState>("quarn::pebblewick::ghorm::ThrowAnimationState")
        .base<stone::DelayState>()
        .constructor<>()
        .refPtr()
        .type();
}

void reflectStones()
{
    // The order keeps bases first: ActorStoneController needs StoneController, the Ghorm behaviors
    // need Behavior, and the animation states need StoneState and DelayState from this first call.
    // Argument types do not follow that rule, as ActorStoneController mentions Behavior one step
    // before it is described.
    reflectStoneStates();
    reflectStoneControllers();
    reflectBehavior();
    reflectGhormBehaviors();
}

} // namespace quarn::pebblewickreflectors
