/*
 * Defines the state methods without any physics, so that queues can run while no stone is moved.
 * The same methods are defined in the sources of the single states, so a program can link only one
 * of the two sets.
 */
#include "apps/pebblewick/model/stone/circlestate.h"
#include "apps/pebblewick/model/stone/delaystate.h"
#include "apps/pebblewick/model/stone/liftstate.h"
#include "apps/pebblewick/model/stone/returntooriginstate.h"
#include "apps/pebblewick/model/stone/throwstate.h"
#include "apps/pebblewick/model/stone/zerogravitystate.h"

namespace quarn::pebblewick::stone {

// True keeps the state at the front of the queue until something removes it.
bool ZeroGravityState::step(double, double) { return true; }
bool ReturnToOriginState::step(double, double) { return true; }
void ReturnToOriginState::onStart() {}
// The one state here that takes time to end.
bool DelayState::step(double, double dt)
{
    m_duration -= dt;
    return m_duration > 0.0;
}
// False ends the state on its first step, and the controller drops it in that same update.
bool LiftState::step(double, double) { return false; }
bool FollowPointState::step(double, double dt) { return followStep(dt); }
bool FollowPointState::followStep(double) { return false; }
bool FollowObjectState::step(double, double) { return false; }
Entity* FollowObjectState::getFollowEntity() const { return nullptr; }
void FollowObjectState::setFollowEntity(Entity*) {}
bool FollowObjectState::trackEntity() { return false; }
bool CircleState::step(double, double) { return false; }
bool ThrowState::step(double, double) { return false; }
void ThrowState::onStart() {}
void ThrowState::setTargetPosition(const quarn::math::Vector& position) { m_targetPosition = position; }
Entity* ThrowState::getTargetEntity() const { return nullptr; }
void ThrowState::setTargetEntity(Entity*) {}

} // namespace quarn::pebblewick::stone
