/*
 * Moves a crystal piece by hand, since it has no body for the physics engine to drive. A step
 * shifts and turns the node, then adds the world's gravity to the velocity, then counts down the
 * lifetime. Once that drops below zero the piece asks its world to remove it.
 */
#include "apps/pebblewick/model/fragmentedcrystal.h"

#include "apps/pebblewick/model/worldmodel.h"

namespace quarn::pebblewick {

using quarn::math::Quaternion;
using quarn::math::Vector;

FragmentedCrystal::FragmentedCrystal()
{
    setBodyBehavior(BO_NONE);
    setUpdateBehaviour(UB_UPDATE);
    setActivationBehaviour(AB_NEVER);
    setResetBehavior(RB_REMOVE);
    setPerformatable(false);
}

void FragmentedCrystal::update(double, double step)
{
    // Holds a reference until return, because removeEntity below may release the last other one
    // while this method still runs.
    const FragmentedCrystalRefPtr self(this);
    const float dt = float(step);
    if (quarn::objects::Node* node = getNode()) {
        const Vector& at = node->getTranslation();
        const Vector position(at.x + m_velocity.x * dt, at.y + m_velocity.y * dt, at.z + m_velocity.z * dt, 1.0f);
        Quaternion rotation = node->getRotation();
        const float spin = m_angularVelocity.length();
        // Below this spin the axis division would approach 0/0, so the rotation stays unchanged.
        if (spin > 1e-5f) {
            const Vector axis(m_angularVelocity.x / spin, m_angularVelocity.y / spin, m_angularVelocity.z / spin);
            rotation = rotation * Quaternion(axis, spin * dt);
        }
        node->setTranslation(position);
        node->setRotation(rotation);
    }
    WorldModel* world = getWorldModel();
    if (world && world->getPhysicsSpace()) {
        const Vector& g = world->getPhysicsSpace()->getGravity();
        m_velocity = Vector(m_velocity.x + g.x * dt, m_velocity.y + g.y * dt, m_velocity.z + g.z * dt, 1.0f);
    }
    m_lifetime -= step;
    if (m_lifetime < 0.0 && world)
        world->removeEntity(this);
}

} // namespace quarn::pebblewick
