/*
 * Turns the stored offset and target by pitch and yaw about the origin to place the camera.
 */
#include "apps/pebblewick/pellix/rotationcamerastrategy.h"

#include "quarn/math/quaternion.h"

namespace quarn::pebblewick::pellix::strategies {

using quarn::math::Quaternion;
using quarn::math::Vector;

void RotationCameraStrategy::update(double time, double dt)
{
    (void)time;
    (void)dt;
    const Quaternion q = Quaternion(m_pitchAxis, m_pitch) * Quaternion(m_yawAxis, m_yaw);
    // One rotation serves all three, so the direction equals the pivot minus the eye.
    m_direction = point(q.rotate(m_target - m_offset));
    m_pivot = point(q.rotate(m_target));
    m_eye = point(q.rotate(m_offset));
}

} // namespace quarn::pebblewick::pellix::strategies
