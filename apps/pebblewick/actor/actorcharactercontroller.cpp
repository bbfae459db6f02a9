#include "apps/pebblewick/actor/actorcharactercontroller.h"

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/math/quaternion.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

ActorCharacterController::ActorCharacterController(Actor* actor, quarn::physics::Space* space) : m_actor(actor)
{
    setSpace(space);
    setCharacterHeight(DEFAULT_HEIGHT);
    setCharacterWidth(DEFAULT_WIDTH);
}

void ActorCharacterController::evaluate(double time, double deltaTime)
{
    CharacterController::evaluate(time, deltaTime);
    switch (getMovementState()) {
    case MS_GROUNDED:
        m_airTime = 0.0;
        break;
    case MS_RISING:
        m_airTime = 1.0;
        break;
    default:
        m_airTime += deltaTime;
        break;
    }
    updateGround(deltaTime);
    sampleGroundColour();
}

void ActorCharacterController::updateGround(double)
{
    if (quarn::physics::Body* ground = getGroundBody()) {
        WorldModel* world = m_actor ? m_actor->getWorldModel() : nullptr;
        m_groundEntity = world ? world->getEntityByBody(ground) : nullptr;
    } else if (m_airTime >= GROUND_ENTITY_KEEP) {
        m_groundEntity = nullptr;
    }
}

void ActorCharacterController::sampleGroundColour() {}

void ActorCharacterController::warp(const Vector& position)
{
    CharacterController::warp(position);
    if (quarn::objects::Node* node = m_actor ? m_actor->getNode() : nullptr)
        node->setTranslation(position);
}

void ActorCharacterController::syncBody()
{
    quarn::physics::Body* body = getBody();
    if (!body)
        return;
    body->setPosition(getPosition());
    body->setOrientation(quarn::math::Quaternion(getRotationAxis(), getCurrentRotation()));
}

} // namespace quarn::pebblewick
