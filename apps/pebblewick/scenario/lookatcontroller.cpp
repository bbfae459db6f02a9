/*
 * Moves an aim point along a spline and turns the camera to it on each update, so the turn follows
 * from the point and not from angles.
 */
#include "apps/pebblewick/scenario/lookatcontroller.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

// m_start copies m_target, which works because the header declares m_target first.
LookAtController::LookAtController(const Vector& target, quarn::objects::Camera* reference, float duration)
    : TimedController(duration), m_reference(reference), m_target(target.x, target.y, target.z, 1.0f),
      m_start(m_target)
{
    if (m_reference) {
        const Vector& ahead = m_reference->direction();
        const Vector eye = m_reference->translationAbsolute();
        // An eye at the origin looking along (0, 0, -1) starts the aim at (0, 0, -100).
        m_start = Vector(eye.x + 100.0f * ahead.x, eye.y + 100.0f * ahead.y, eye.z + 100.0f * ahead.z, 1.0f);
    }
    const float from[3] = {m_start.x, m_start.y, m_start.z};
    const float to[3] = {m_target.x, m_target.y, m_target.z};
    m_spline.addControlPoint(0.0f, from);
    m_spline.addControlPoint(duration, to);
}

void LookAtController::evaluate(double, double step)
{
    advance(step);
    if (auto* camera = dynamic_cast<quarn::objects::Camera*>(getNode())) {
        Vector aim = m_target;
        if (!isInstant() && !isOver()) {
            const float t = m_duration * smooth(progress());
            // The spline returns three floats, matching its three dimensions.
            const float* at = m_spline.interpolate(t, quarn::math::Spline::INTERPOLATION_CUBIC);
            aim = Vector(at[0], at[1], at[2], 1.0f);
        }
        camera->lookAt(aim, Vector(0.0f, 1.0f, 0.0f));
    }
    detachWhenOver();
}

} // namespace quarn::pebblewick
