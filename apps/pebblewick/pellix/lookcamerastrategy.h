#pragma once

#include "apps/pebblewick/pellix/camerastrategy.h"
#include "quarn/math/quaternion.h"

namespace quarn::pebblewick::pellix::strategies {

// The camera behind the player, turned by yaw about the up axis and pitch
// about the camera's x axis.
class LookCameraStrategy : public CameraStrategy
{
public:
    // Plus or minus 72 degrees: the camera never looks straight down or up.
    static constexpr float PITCH_LIMIT = 1.2566371f;
    static constexpr int MODE = 4;

    // The yaw starts at the owner's reset heading.
    explicit LookCameraStrategy(PellixState* owner);

    void update(double time, double dt) override;

    void setPitch(float pitch);
    float getPitch() const { return m_pitch; }
    void setYaw(float yaw) { m_yaw = yaw; }
    float getYaw() const { return m_yaw; }
    // The boom: the eye's offset from the target, and the target itself,
    // both before the rotation.
    const quarn::math::Vector& getBoomOffset() const { return m_boomOffset; }
    void setBoomOffset(const quarn::math::Vector& offset) { m_boomOffset = offset; }
    const quarn::math::Vector& getTarget() const { return m_target; }
    void setTarget(const quarn::math::Vector& target) { m_target = target; }

protected:
    float m_pitch = 0.0f;
    float m_yaw = 0.0f;
    quarn::math::Quaternion m_pitchRotation;
    quarn::math::Vector m_boomOffset = quarn::math::Vector(0.0f, 0.5f, -5.0f);
    quarn::math::Vector m_target = quarn::math::Vector(0.0f, 0.9f, 0.0f);
};

using LookCameraStrategyRefPtr = quarn::core::RefPtr<LookCameraStrategy>;

} // namespace quarn::pebblewick::pellix::strategies
