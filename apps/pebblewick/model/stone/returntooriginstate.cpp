/*
 * Holds a stone at the place and orientation its body had when the state started. The step reports
 * true even without a body, so states queued behind it wait until it is removed.
 */
#include "apps/pebblewick/model/stone/returntooriginstate.h"

#include "apps/pebblewick/model/stone/stonelevel.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::stone {

void ReturnToOriginState::onStart()
{
    if (quarn::physics::Body* body = getBody()) {
        // Taken at the start, so a clone started later holds its own stone's place.
        m_origin = body->position();
        m_originRotation = body->orientation();
    }
}

bool ReturnToOriginState::step(double, double)
{
    quarn::physics::Body* body = getBody();
    if (!body)
        return true;
    const float m = body->getMass();
    body->addForce(gravityOf(*body) * -m);
    const quarn::math::Vector p = body->position();
    const quarn::math::Vector pull = m_origin - p;
    if (!pull.isZero())
        body->addForce(pull * (2.0f * m));
    body->addForce(body->linearVelocity() * (-1.5f * m));
    body->setOrientation(m_originRotation);
    return true;
}

} // namespace quarn::pebblewick::stone
