/*
 * Sets a camera's field of view on each update from a one-dimensional spline between two values.
 */
#include "apps/pebblewick/scenario/fovcontroller.h"

#include "quarn/objects/camera.h"

namespace quarn::pebblewick {

FovController::FovController(float startFov, float endFov, float duration, Scenario::Interpolation interpolation)
    : TimedController(duration), m_startFov(startFov), m_endFov(endFov), m_interpolation(interpolation)
{
    m_spline.addControlPoint(0.0f, &m_startFov);
    m_spline.addControlPoint(duration, &m_endFov);
}

void FovController::evaluate(double, double step)
{
    advance(step);
    if (auto* camera = dynamic_cast<quarn::objects::Camera*>(getNode())) {
        // The end value is the default, so an instant or finished change lands on it exactly.
        float fov = m_endFov;
        // The spline is keyed in time, so the eased fraction is scaled: 0.5 of 2 seconds reads it
        // at 1.
        if (!isInstant() && !isOver())
            fov = m_spline.interpolate(m_duration * fraction(m_interpolation),
                                       quarn::math::Spline::INTERPOLATION_CUBIC)[0];
        camera->setFov(fov); // marks the projection dirty
    }
    detachWhenOver();
}

} // namespace quarn::pebblewick
