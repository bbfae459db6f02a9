#pragma once

#include "apps/pebblewick/scenario/timedcontroller.h"

namespace quarn::pebblewick {

// Fades the overlay's full-screen quad of the current level's director in
// (towards clear) or out (towards covered) over a duration.
class FadeController : public TimedController
{
public:
    FadeController(Scenario::Fade direction, float duration) : TimedController(duration), m_direction(direction) {}

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override { return new FadeController(*this); }

    Scenario::Fade getDirection() const { return m_direction; }

private:
    Scenario::Fade m_direction;
};

} // namespace quarn::pebblewick
