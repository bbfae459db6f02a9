/*
 * Moves a camera's field of view from its value at construction to the end value, a step with each
 * evaluate(), then leaves the node.
 */
#include "apps/pebblewick/scenario/zoomcontroller.h"

namespace quarn::pebblewick {

ZoomController::ZoomController(quarn::objects::Camera* zoomed, quarn::objects::Camera* reference, float factor,
                               float duration)
    : TimedController(duration), m_reference(reference), m_zoomed(zoomed)
{
    const float startFov = m_zoomed ? m_zoomed->getFov() : 0.0f;
    // No one may have given a reference: the zoomed camera is then its own.
    const quarn::objects::Camera* base = m_reference ? m_reference.get() : m_zoomed.get();
    const float baseFov = base ? base->getFov() : startFov;
    // A base of 60 with factor 2 ends at 30; the check also prevents a division by zero.
    m_endFov = factor > 0.0f ? baseFov / factor : baseFov;
    m_spline.addControlPoint(0.0f, &startFov);
    m_spline.addControlPoint(duration, &m_endFov);
}

void ZoomController::evaluate(double, double step)
{
    advance(step);
    float fov = m_endFov;
    // Skipped for an instant duration, where progress() would divide by almost nothing, and once
    // the time is over, so that the last step lands exactly on m_endFov.
    if (!isInstant() && !isOver())
        fov = m_spline.interpolate(m_duration * smooth(progress()), quarn::math::Spline::INTERPOLATION_CUBIC)[0];
    if (m_zoomed) {
        m_zoomed->setFov(fov); // marks the projection dirty
    }
    detachWhenOver();
}

} // namespace quarn::pebblewick
