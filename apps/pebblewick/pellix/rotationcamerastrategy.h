/*
 * Holds the pitch, yaw, axes, offset and target from which update() derives the camera's eye,
 * pivot and direction. The setters only store their value, so a change takes effect at the next
 * update().
 */
#pragma once

#include "apps/pebblewick/pellix/camerastrategy.h"

namespace quarn::pebblewick::pellix::strategies {

// A camera circling a target at a fixed offset, turned by yaw and pitch.
class RotationCameraStrategy : public CameraStrategy
{
public:
    static constexpr int MODE = 4;

    explicit RotationCameraStrategy(PellixState* owner) : CameraStrategy(owner, MODE) {}

    void update(double time, double dt) override;

    void setPitch(float pitch) { m_pitch = pitch; }
    float getPitch() const { return m_pitch; }
    void setYaw(float yaw) { m_yaw = yaw; }
    float getYaw() const { return m_yaw; }
    void setOffset(const quarn::math::Vector& offset) { m_offset = offset; }
    void setTarget(const quarn::math::Vector& target) { m_target = target; }

protected:
    float m_pitch = 0.0f;
    float m_yaw = 0.0f;
    quarn::math::Vector m_pitchAxis = quarn::math::Vector(1.0f, 0.0f, 0.0f, 1.0f);
    quarn::math::Vector m_yawAxis = quarn::math::Vector(0.0f, 1.0f, 0.0f, 1.0f);
    // With both angles at zero the eye sits at this point and the direction is (0, 0.5, 0) - (0,
    // 1, -6) = (0, -0.5, 6).
    quarn::math::Vector m_offset = quarn::math::Vector(0.0f, 1.0f, -6.0f, 1.0f);
    quarn::math::Vector m_target = quarn::math::Vector(0.0f, 0.5f, 0.0f, 1.0f);
};

using RotationCameraStrategyRefPtr = quarn::core::RefPtr<RotationCameraStrategy>;

} // namespace quarn::pebblewick::pellix::strategies
