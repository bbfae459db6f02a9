#include "apps/pebblewick/model/stone/liftstate.h"

#include <algorithm>

#include "apps/pebblewick/model/stone/stonelevel.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::stone {

bool LiftState::step(double, double dt)
{
    if (quarn::physics::Body* body = getBody()) {
        const float m = body->getMass();
        const quarn::math::Vector g = gravityOf(*body);
        // The push grows as the time left shrinks; the time left is taken
        // as at least one step, so that a lift ending between two steps (or
        // one given no time at all) does not push without bound.
        const double left = std::max(m_duration, dt);
        const float lift = left > 0.0 ? float(double(m_height) / left) * m : 0.0f;
        body->addForce(quarn::math::Vector(-m * g.x, lift - m * g.y, -m * g.z));
    }
    m_duration -= dt;
    return m_duration > 0.0;
}

} // namespace quarn::pebblewick::stone
