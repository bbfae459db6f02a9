#pragma once

#include "apps/pebblewick/scenario/timedcontroller.h"
#include "quarn/math/spline.h"

namespace quarn::pebblewick {

// Eases the field of view of the camera it is attached to.
class FovController : public TimedController
{
public:
    FovController(float startFov, float endFov, float duration, Scenario::Interpolation interpolation);

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override { return new FovController(*this); }

private:
    quarn::math::Spline m_spline{1};
    float m_startFov;
    float m_endFov;
    Scenario::Interpolation m_interpolation;
};

} // namespace quarn::pebblewick
