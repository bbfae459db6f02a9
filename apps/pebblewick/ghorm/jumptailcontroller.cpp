#include "apps/pebblewick/ghorm/jumptailcontroller.h"

namespace quarn::pebblewick::ghorm {

void JumpTailController::evaluate(double, double deltaTime)
{
    if (m_uniform) {
        m_uniform->set(quarn::math::Vector(float(m_elapsed), 0.0f, 0.0f, 1.0f));
        // Uploaded at every draw, not once.
        m_uniform->setFixed(false);
    }
    m_elapsed += deltaTime;
}

} // namespace quarn::pebblewick::ghorm
