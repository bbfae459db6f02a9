#pragma once
// A body without physics whose velocity is whatever was set: enough for the
// world model's activation, which reads only how fast a stone moves.
#include "quarn/math/vector.h"
#include "quarn/physics/nullbody.h"

namespace quarn::pebblewick::test {

class MovingBody : public quarn::physics::NullBody
{
public:
    quarn::math::Vector linearVelocity() const override { return m_velocity; }
    void setLinearVelocity(const quarn::math::Vector& velocity) override { m_velocity = velocity; }

private:
    quarn::math::Vector m_velocity{0, 0, 0, 0};
};

} // namespace quarn::pebblewick::test
