#include "apps/pebblewick/model/stone/throwstate.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/fragmentizestonecontacthandler.h"
#include "apps/pebblewick/model/stone/stonecontroller.h"
#include "apps/pebblewick/model/stone/stonelevel.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/confusepellixcontacthandler.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::stone {

namespace {

// Where the player is: its body, else its node.
bool playerPosition(WorldModel& world, quarn::math::Vector& position)
{
    Entity* player = world.getPellix();
    if (!player)
        return false;
    if (quarn::physics::Body* body = player->getBody())
        position = body->position();
    else if (player->getNode())
        position = player->getNode()->translationAbsolute();
    else
        return false;
    return true;
}

// The player's centre: its character raised by half its height.
bool playerCentre(WorldModel& world, quarn::math::Vector& position)
{
    auto* actor = dynamic_cast<Actor*>(world.getPellix());
    if (ActorCharacterController* character = actor ? actor->getCharacterController() : nullptr) {
        position = character->getPosition() +
                   quarn::math::Vector(0.0f, 0.5f * character->getCharacterHeight(), 0.0f);
        return true;
    }
    return playerPosition(world, position);
}

} // namespace

void ThrowState::setTargetPosition(const quarn::math::Vector& position)
{
    m_targetPosition = position;
    m_targetEntity = -1;
}

Entity* ThrowState::getTargetEntity() const
{
    return currentEntity(m_targetEntity);
}

void ThrowState::setTargetEntity(Entity* entity)
{
    m_targetEntity = entity ? std::int32_t(entity->getId()) : -1;
    m_targetPosition = quarn::math::Vector(0.0f, 0.0f, 0.0f, 0.0f);
}

bool ThrowState::step(double, double dt)
{
    m_duration -= dt;
    if (!m_homming)
        return false;
    // A homing throw lets the stone fly its course for the duration.
    return m_duration > 0.0;
}

void ThrowState::onStart()
{
    Entity* stone = getStone();
    quarn::physics::Body* body = stone ? stone->getBody() : nullptr;
    WorldModel* world = currentWorld();
    if (!body || !world)
        return;

    quarn::math::Vector target;
    if (m_targetEntity < 1) {
        if (!m_targetPosition.isZero())
            target = m_targetPosition;
        else if (!playerPosition(*world, target))
            return;
    } else if (Entity* entity = world->getEntityById(std::uint32_t(m_targetEntity));
               entity && entity->getNode()) {
        target = entity->getNode()->translationAbsolute();
    } else {
        m_targetEntity = -1;
        if (!playerCentre(*world, target))
            return;
    }

    const quarn::math::Vector from = body->position();
    quarn::math::Vector offset = target - from;
    if (m_shutgun) {
        // A volley flies parallel: across it is measured from the thrower,
        // so the stones keep their spread around it.
        if (Entity* ghorm = world->getGhorm(); ghorm && ghorm->getBody()) {
            const quarn::math::Vector thrower = ghorm->getBody()->position();
            offset.x = target.x - thrower.x;
            offset.z = target.z - thrower.z;
        }
    }

    // The flight takes at least one step: a speed of zero or less, or a
    // target where the stone already is, would otherwise give an endless or
    // undefined flight and a velocity without bound.
    double step = getStoneController() ? getStoneController()->getStep() : 0.0;
    if (!(step > 0.0))
        step = StoneController::DEFAULT_STEP;
    const double distance = offset.length();
    double flight = m_velocity > 0.0f ? distance / double(m_velocity) : step;
    flight = std::max(flight, step);
    m_flightTime = flight;
    const quarn::math::Vector g = gravityOf(*body);
    const float t = float(flight);
    quarn::math::Vector velocity = (offset - g * (0.5f * t * t)) * (1.0f / t);
    velocity.w = 0.0f;
    body->setLinearVelocity(velocity);

    stone->addContactHandler(new ConfusePellixContactHandler(stone, -1.0));
    if (auto* crystal = Entity::entityCast<Crystal>(stone); crystal && crystal->isPerformatable())
        stone->addContactHandler(new FragmentizeStoneContactHandler(stone));
}

} // namespace quarn::pebblewick::stone
