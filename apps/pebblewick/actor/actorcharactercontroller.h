#pragma once

#include "apps/pebblewick/actor/actorcontroller.h"
#include "apps/pebblewick/model/entity.h"
#include "quarn/core/refptr.h"
#include "quarn/physics/charactercontroller.h"

namespace quarn::pebblewick {

class Actor;

// An actor's physics character: the engine's character plus the actor it
// moves, the entity it stands on, the time off the ground and a per-frame
// sample of the ground's colour for the actor's effects.
class ActorCharacterController : public quarn::physics::CharacterController, public ActorController
{
public:
    static constexpr float DEFAULT_WIDTH = 0.5f;
    static constexpr float DEFAULT_HEIGHT = 1.3f;
    // The entity stood on is kept this long after the character leaves it.
    static constexpr double GROUND_ENTITY_KEEP = 0.25;

    ActorCharacterController(Actor* actor, quarn::physics::Space* space);

    void evaluate(double time, double deltaTime) override;
    void warp(const quarn::math::Vector& position) override;
    // Puts the body where the character is; unlike the base it keeps the
    // body's velocities.
    void syncBody() override;

    Actor* getActor() const { return m_actor; }
    Entity* getGroundEntity() const { return m_groundEntity.get(); }
    double getAirTime() const { return m_airTime; }
    void setAirTime(double time) { m_airTime = time; }

private:
    void updateGround(double deltaTime);
    void sampleGroundColour();

    Actor* m_actor;
    EntityRefPtr m_groundEntity;
    float m_defaultWidth = DEFAULT_WIDTH;
    float m_defaultHeight = DEFAULT_HEIGHT;
    double m_airTime = 0.0;
};

using ActorCharacterControllerRefPtr = quarn::core::RefPtr<ActorCharacterController>;

} // namespace quarn::pebblewick
