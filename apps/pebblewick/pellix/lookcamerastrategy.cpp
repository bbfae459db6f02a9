/*
 * Derives the camera's look-at point, eye and direction from the stored yaw and pitch. Setters
 * change the angles, and the next update() makes them visible.
 */
#include "apps/pebblewick/pellix/lookcamerastrategy.h"

#include <algorithm>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/pellix/pellixstate.h"

namespace quarn::pebblewick::pellix::strategies {

using quarn::math::Quaternion;
using quarn::math::Vector;

LookCameraStrategy::LookCameraStrategy(PellixState* owner) : CameraStrategy(owner, MODE)
{
    // Without an owner or actor the yaw stays 0.
    if (owner && owner->getActor())
        m_yaw = owner->getActor()->getResetRotation();
}

void LookCameraStrategy::setPitch(float pitch)
{
    // A pitch of 2 is stored as 1.2566371. The rotation is renewed with it, since update() uses
    // that and not the angle.
    m_pitch = std::clamp(pitch, -PITCH_LIMIT, PITCH_LIMIT);
    m_pitchRotation = Quaternion(Vector(1.0f, 0.0f, 0.0f), m_pitch);
}

void LookCameraStrategy::update(double time, double dt)
{
    (void)time;
    (void)dt;
    const Quaternion yaw(Vector(0.0f, 1.0f, 0.0f), m_yaw);
    // The order matters, as quaternion products do not commute.
    const Quaternion q = m_pitchRotation * yaw;
    const Vector t = q.rotate(m_target);
    m_lookAt = point(t);
    m_eye = point(q.rotate(t + m_boomOffset));
    m_pivot = Vector(0.0f, 0.5f, 0.0f, 1.0f);
    // Needs the look-at point and eye of this update, so it comes last.
    m_direction = point(m_lookAt - m_eye);
}

} // namespace quarn::pebblewick::pellix::strategies
