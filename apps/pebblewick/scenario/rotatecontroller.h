#pragma once

#include "apps/pebblewick/scenario/timedcontroller.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/spline.h"

namespace quarn::pebblewick {

// Turns the node it is attached to from one local rotation to another the
// short way round.
class RotateController : public TimedController
{
public:
    RotateController(const quarn::math::Quaternion& start, const quarn::math::Quaternion& end, float duration,
                     Scenario::Interpolation interpolation);

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override { return new RotateController(*this); }

private:
    quarn::math::Spline m_spline{8};
    quarn::math::Quaternion m_end;
    Scenario::Interpolation m_interpolation;
};

} // namespace quarn::pebblewick
