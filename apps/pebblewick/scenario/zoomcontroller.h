#pragma once

#include "apps/pebblewick/scenario/timedcontroller.h"
#include "quarn/math/spline.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick {

// Eases a camera's field of view to a reference camera's divided by a zoom
// factor: factor 2 halves it, factor 1 gives the reference's back.
class ZoomController : public TimedController
{
public:
    // Without a reference camera the zoomed camera's own field of view is the
    // base; a factor that is not positive keeps the base.
    ZoomController(quarn::objects::Camera* zoomed, quarn::objects::Camera* reference, float factor, float duration);

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override { return new ZoomController(*this); }

    float getEndFov() const { return m_endFov; }

private:
    quarn::objects::CameraRefPtr m_reference;
    quarn::objects::CameraRefPtr m_zoomed;
    quarn::math::Spline m_spline{1};
    float m_endFov = 0.0f;
};

} // namespace quarn::pebblewick
