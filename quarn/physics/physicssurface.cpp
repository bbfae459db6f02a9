#include "quarn/physics/physicssurface.h"

namespace quarn::physics {

void PhysicsSurface::setFriction(float friction)
{
    m_friction = friction;
    changed();
}

void PhysicsSurface::setBounciness(float bounciness)
{
    m_bounciness = bounciness;
    changed();
}

} // namespace quarn::physics
