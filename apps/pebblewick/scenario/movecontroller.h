#pragma once

#include "apps/pebblewick/scenario/timedcontroller.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick {

// Moves the node it is attached to from one local translation to another.
class MoveController : public TimedController
{
public:
    MoveController(const quarn::math::Vector& start, const quarn::math::Vector& end, float duration,
                   Scenario::Interpolation interpolation)
        : TimedController(duration), m_start(start), m_end(end), m_interpolation(interpolation)
    {
    }

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override { return new MoveController(*this); }

private:
    quarn::math::Vector m_start;
    quarn::math::Vector m_end;
    Scenario::Interpolation m_interpolation;
};

} // namespace quarn::pebblewick
