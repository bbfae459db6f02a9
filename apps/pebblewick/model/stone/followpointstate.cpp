/*
 * Steers a stone's body by forces: gravity is cancelled, a spring pulls towards point plus offset,
 * and drag slows the motion. Subclasses set the point or offset first, then reach followStep() for
 * the same forces.
 */
#include "apps/pebblewick/model/stone/followpointstate.h"

#include "apps/pebblewick/model/stone/stonelevel.h"
#include "quarn/math/quaternion.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::stone {

namespace {
constexpr float PULL = 2.0f;
constexpr float DAMPING = 1.5f;
constexpr float MAX_SPIN = 4.0f;
} // namespace

bool FollowPointState::step(double, double dt)
{
    return followStep(dt);
}

bool FollowPointState::followStep(double dt)
{
    m_duration -= dt;
    if (quarn::physics::Body* body = getBody()) {
        const float m = body->getMass();
        const quarn::math::Vector antiGravity = gravityOf(*body) * -m;
        const quarn::math::Vector target = m_point + m_offset;
        const quarn::math::Vector toTarget = target - body->position();
        quarn::math::Vector pull(0.0f, 0.0f, 0.0f);
        body->addForce(antiGravity);
        // Within a unit of the target the stone only floats, damped.
        if (toTarget.length() > 1.0f) {
            // Scaled by mass, so heavy and light stones accelerate alike: 3 units away with mass 2
            // gives a force of 12, an acceleration of 6.
            pull = toTarget * (PULL * m);
            body->addForce(pull);
        }
        body->addForce(body->linearVelocity() * (-DAMPING * m));
        quarn::math::Vector spin = body->angularVelocity();
        const float spinLength = spin.length();
        // Keeps the spin's axis and cuts only its rate: 8 becomes 4.
        if (spinLength > MAX_SPIN)
            body->setAngularVelocity(spin * (MAX_SPIN / spinLength));
        const quarn::math::Vector force = pull * 0.33f + antiGravity * 0.66f;
        const quarn::math::Vector local = body->orientation().inverse().rotate(force);
        // A zero offset gives no torque.
        body->addTorque(m_offset.cross(local));
    }
    return m_duration > 0.0;
}

} // namespace quarn::pebblewick::stone
