/*
 * Cancels gravity on each step by adding a force of minus mass times gravity; without a body it
 * does nothing.
 */
#include "apps/pebblewick/model/stone/zerogravitystate.h"

#include "apps/pebblewick/model/stone/stonelevel.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::stone {

bool ZeroGravityState::step(double, double)
{
    if (quarn::physics::Body* body = getBody())
        body->addForce(gravityOf(*body) * -body->getMass());
    return true;
}

} // namespace quarn::pebblewick::stone
