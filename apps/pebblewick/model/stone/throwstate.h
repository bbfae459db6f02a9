#pragma once

#include <cstdint>

#include "apps/pebblewick/model/stone/stonestate.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::stone {

// Throws the stone on start: the velocity that carries it to the target
// under gravity at the given speed, and the handlers that daze the player
// and break the stone on contact.
class ThrowState : public StoneState
{
public:
    StoneState* clone() const override { return new ThrowState(*this); }
    bool step(double time, double dt) override;

    float getVelocity() const { return m_velocity; }
    void setVelocity(float velocity) { m_velocity = velocity; }
    double getDuration() const { return m_duration; }
    void setDuration(double duration) { m_duration = duration; }
    const quarn::math::Vector& getTargetPosition() const { return m_targetPosition; }
    // Also forgets the target entity.
    void setTargetPosition(const quarn::math::Vector& position);
    std::int32_t getTargetEntityId() const { return m_targetEntity; }
    // Looked up in the current level's world model; null when missing.
    Entity* getTargetEntity() const;
    // Also clears the target position.
    void setTargetEntity(Entity* entity);
    bool getHomming() const { return m_homming; }
    void setHomming(bool value) { m_homming = value; }
    bool getShutgun() const { return m_shutgun; }
    void setShutgun(bool value) { m_shutgun = value; }

    // The flight time of the last throw.
    double getFlightTime() const { return m_flightTime; }

protected:
    void onStart() override;

private:
    float m_velocity = 33.0f;
    double m_duration = 1.0;
    quarn::math::Vector m_targetPosition{0.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t m_targetEntity = -1;
    bool m_homming = false;
    bool m_shutgun = false;
    double m_flightTime = 0.0;
};

} // namespace quarn::pebblewick::stone
