/*
 * Each setter stores its value first and then calls the virtual changed(), so an override already
 * reads the new value. The call comes even when the value stays the same.
 */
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

void PhysicsSurface::setThirdValue(float value)
{
    m_reserved[0] = value;
    changed();
}

void PhysicsSurface::setLinearDamping(float damping)
{
    m_reserved[1] = damping;
    changed();
}

void PhysicsSurface::setAngularDamping(float damping)
{
    m_reserved[2] = damping;
    changed();
}

} // namespace quarn::physics
