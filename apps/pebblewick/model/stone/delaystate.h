/*
 * Makes a pause in a stone's queue, during which later states wait.
 */
#pragma once

#include "apps/pebblewick/model/stone/stonestate.h"

namespace quarn::pebblewick::stone {

// Waits: counts its duration down and applies no force.
class DelayState : public StoneState
{
public:
    DelayState() = default;
    explicit DelayState(double duration) : m_duration(duration) {}

    StoneState* clone() const override { return new DelayState(*this); }
    bool step(double time, double dt) override;

    double getDuration() const { return m_duration; }
    void setDuration(double duration) { m_duration = duration; }

private:
    // The time left, not the total: step() lowers it, and a clone made midway waits only for the
    // rest.
    double m_duration = 0.0;
};

} // namespace quarn::pebblewick::stone
