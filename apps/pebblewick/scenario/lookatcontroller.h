#pragma once

#include "apps/pebblewick/scenario/timedcontroller.h"
#include "quarn/math/spline.h"
#include "quarn/math/vector.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick {

// Turns the camera it is attached to towards a point, from the point 100
// units straight ahead of a reference camera, always easing.
class LookAtController : public TimedController
{
public:
    // Without a reference camera the aim starts at the target.
    LookAtController(const quarn::math::Vector& target, quarn::objects::Camera* reference, float duration);

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override { return new LookAtController(*this); }

    const quarn::math::Vector& getStart() const { return m_start; }
    const quarn::math::Vector& getTarget() const { return m_target; }

private:
    quarn::objects::CameraRefPtr m_reference;
    quarn::math::Spline m_spline{3};
    quarn::math::Vector m_target;
    quarn::math::Vector m_start;
};

} // namespace quarn::pebblewick
