/*
 * Divides by the squared distance, avoiding a square root: radius 2 at distance 4 gives 0.25.
 */
#include "quarn/modules/fx/metaball.h"

namespace quarn::fx {

float MetaBall::fieldValue(const quarn::math::Vector& point)
{
    const quarn::math::Vector d = getTranslation() - point;
    const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
    return m_radius * (m_radius / squared);
}

} // namespace quarn::fx
