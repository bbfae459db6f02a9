/*
 * Pushes a body each update with a force and matching torque that grow with elapsed time.
 */
#include "apps/pebblewick/pellix/controllers/constantforcecontroller.h"

#include <cmath>

#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix::controllers {

namespace {

constexpr float E = 2.7182817f;

} // namespace

ConstantForceController::~ConstantForceController() { m_body = nullptr; }

// With offset 0.2, pitch 2 and elapsed 0.5 this gives 0.2 + 0.632 * 0.8, about 0.71.
float ConstantForceController::factorAt(float elapsed) const
{
    return m_offset + (1.0f - std::pow(E, -m_pitch * elapsed)) * (1.0f - m_offset);
}

void ConstantForceController::update(double, double dt)
{
    if (!m_body || !m_body->isDynamic())
        return;
    const float mass = m_body->getMass();
    // A body at the maximum mass keeps about 0.37 of the force; beyond it the exponential
    // outweighs the growing mass factor.
    const float fallOff = std::pow(E, -mass / m_maximumMass);
    const quarn::math::Vector force = m_direction * (mass * factorAt(m_elapsed) * fallOff * m_forcePerMass);
    m_body->addForce(force);
    const quarn::math::Vector r = m_body->orientation().rotate(m_offsetPoint);
    m_body->addTorque(quarn::math::Vector(r.x, r.y, r.z).cross(force) * m_angularFactor);
    // Advanced last, so the first push uses the starting share.
    m_elapsed += float(dt);
}

} // namespace quarn::pebblewick::pellix::controllers
