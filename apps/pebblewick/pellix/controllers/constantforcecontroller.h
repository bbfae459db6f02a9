#pragma once

#include "quarn/math/vector.h"

namespace quarn::physics {
class Body;
}

namespace quarn::pebblewick::pellix::controllers {

// Pushes one physics body with a force that swells from a starting share
// to its full size over time and falls off for bodies much heavier than
// the maximum mass. The owner sets the fields and the body, and calls
// update every frame; setting the fields again starts the swell anew.
class ConstantForceController
{
public:
    ConstantForceController() = default;
    ConstantForceController(const ConstantForceController& other) = default;
    ConstantForceController& operator=(const ConstantForceController& other) = default;
    virtual ~ConstantForceController();

    virtual ConstantForceController* clone() const { return new ConstantForceController(*this); }
    // Nothing without a dynamic body; otherwise the force and its torque
    // about the body's centre, and the time moves on.
    virtual void update(double time, double dt);

    // The force factor at time 0 x; it grows to 1 at the rate of the pitch.
    float factorAt(float elapsed) const;

    float getOffset() const { return m_offset; }
    void setOffset(float offset) { m_offset = offset; }
    float getElapsed() const { return m_elapsed; }
    void setElapsed(float elapsed) { m_elapsed = elapsed; }
    float getForcePerMass() const { return m_forcePerMass; }
    void setForcePerMass(float force) { m_forcePerMass = force; }
    float getPitch() const { return m_pitch; }
    void setPitch(float pitch) { m_pitch = pitch; }
    float getAngularFactor() const { return m_angularFactor; }
    void setAngularFactor(float factor) { m_angularFactor = factor; }
    float getMaximumMass() const { return m_maximumMass; }
    void setMaximumMass(float mass) { m_maximumMass = mass; }
    // Where the force acts, in the body's frame.
    const quarn::math::Vector& getOffsetPoint() const { return m_offsetPoint; }
    void setOffsetPoint(const quarn::math::Vector& point) { m_offsetPoint = point; }
    // Not normalised: its length scales the force.
    const quarn::math::Vector& getDirection() const { return m_direction; }
    void setDirection(const quarn::math::Vector& direction) { m_direction = direction; }
    quarn::physics::Body* getBody() const { return m_body; }
    void setBody(quarn::physics::Body* body) { m_body = body; }

private:
    float m_offset = 0.0f;
    float m_elapsed = 0.0f;
    float m_forcePerMass = 0.0f;
    float m_pitch = 0.0f;
    float m_angularFactor = 0.0f;
    float m_maximumMass = 100.0f;
    quarn::math::Vector m_offsetPoint{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_direction{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::physics::Body* m_body = nullptr;
};

} // namespace quarn::pebblewick::pellix::controllers
