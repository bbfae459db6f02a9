#include "apps/pebblewick/scenario/movecontroller.h"

#include "quarn/objects/node.h"

namespace quarn::pebblewick {

void MoveController::evaluate(double, double step)
{
    advance(step);
    // The last update lands on the end itself: start + (end - start) need
    // not round back to it.
    quarn::math::Vector at = m_end;
    if (!isInstant() && !isOver()) {
        const float f = fraction(m_interpolation);
        at = quarn::math::Vector(m_start.x + (m_end.x - m_start.x) * f, m_start.y + (m_end.y - m_start.y) * f,
                                 m_start.z + (m_end.z - m_start.z) * f);
    }
    if (quarn::objects::Node* node = getNode())
        node->setTranslationXYZ(at.x, at.y, at.z);
    detachWhenOver();
}

} // namespace quarn::pebblewick
