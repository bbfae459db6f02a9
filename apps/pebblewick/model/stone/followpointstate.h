#pragma once

#include "apps/pebblewick/model/stone/stonestate.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::stone {

// Pulls the stone towards point + offset for duration seconds, damped and
// turned so that its offset side leads.
class FollowPointState : public StoneState
{
public:
    StoneState* clone() const override { return new FollowPointState(*this); }
    bool step(double time, double dt) override;

    double getDuration() const { return m_duration; }
    void setDuration(double duration) { m_duration = duration; }
    const quarn::math::Vector& getOffset() const { return m_offset; }
    void setOffset(const quarn::math::Vector& offset) { m_offset = offset; }
    const quarn::math::Vector& getPoint() const { return m_point; }
    void setPoint(const quarn::math::Vector& point) { m_point = point; }

protected:
    // The pull towards the current point and offset.
    bool followStep(double dt);

private:
    double m_duration = 5.0;
    quarn::math::Vector m_offset{0.0f, 0.0f, 0.0f, 0.0f};
    quarn::math::Vector m_point{30.0f, 90.0f, 30.0f, 1.0f};
};

} // namespace quarn::pebblewick::stone
