#pragma once

#include "apps/pebblewick/model/stone/stonestate.h"

namespace quarn::pebblewick::stone {

// Lifts the stone by about height within duration seconds against gravity.
class LiftState : public StoneState
{
public:
    StoneState* clone() const override { return new LiftState(*this); }
    bool step(double time, double dt) override;

    double getDuration() const { return m_duration; }
    void setDuration(double duration) { m_duration = duration; }
    float getHeight() const { return m_height; }
    void setHeight(float height) { m_height = height; }

private:
    double m_duration = 1.0;
    float m_height = 2.0f;
};

} // namespace quarn::pebblewick::stone
