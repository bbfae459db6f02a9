/*
 * Builds Bullet constraints for ball, fixed and hinge joints and manages their stay in the
 * dynamics world. Each build drops the previous constraint, looks up the two rigid bodies, derives
 * the joint frames from their current poses and hands the new constraint to the holder. The holder
 * then owns it, and takes it out of the world before deleting it.
 */
#include "quarn/modules/bullet/bulletjoints.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletspace.h"

namespace quarn::bullet {

namespace {

constexpr float EPSILON = 1.1920929e-7f;

btRigidBody* rigidOf(quarn::physics::Body* body)
{
    // Gives null for a null body, for one of another physics module and for one without a rigid
    // body; the builds below then make no constraint.
    auto* bulletBody = dynamic_cast<BulletBody*>(body);
    return bulletBody ? bulletBody->rigidBody() : nullptr;
}

btDynamicsWorld* worldOf(quarn::physics::Space* space)
{
    auto* bulletSpace = dynamic_cast<BulletSpace*>(space);
    return bulletSpace ? bulletSpace->world() : nullptr;
}

// A's pose seen from B.
btTransform frameInB(const btRigidBody& a, const btRigidBody& b)
{
    // With A at (0, 2, 0) and B at (0, 5, 0), both unrotated, the result has its origin at (0, -3,
    // 0). Paired with the identity on A's side, it makes both frames coincide at build time, so
    // the joint starts without an error to correct.
    return b.getWorldTransform().inverse() * a.getWorldTransform();
}

btVector3 toBt(const quarn::math::Vector& v)
{
    return btVector3(v.x, v.y, v.z);
}

} // namespace

BulletConstraintHolder::~BulletConstraintHolder()
{
    release();
}

void BulletConstraintHolder::keep(quarn::physics::Space* space, btTypedConstraint* constraint)
{
    // An earlier constraint goes first, as the holder has room for just one.
    release();
    m_space = space;
    m_constraint = constraint;
    if (btDynamicsWorld* world = worldOf(space))
        world->addConstraint(constraint, true);
}

void BulletConstraintHolder::release()
{
    if (!m_constraint)
        return;
    // The world keeps a plain pointer, so the constraint must leave it before the delete. If the
    // space has no world, only the delete remains.
    if (btDynamicsWorld* world = worldOf(m_space))
        world->removeConstraint(m_constraint);
    delete m_constraint;
    m_constraint = nullptr;
    m_space = nullptr;
}

void BulletBallJoint::buildImpl()
{
    destroyImpl();
    btRigidBody* a = rigidOf(getBody1());
    btRigidBody* b = rigidOf(getBody2());
    if (!a || !b)
        return;
    auto* constraint = new btGeneric6DofConstraint(*a, *b, btTransform::getIdentity(), frameInB(*a, *b), false);
    constraint->setAngularLowerLimit(toBt(angularLowerLimit));
    constraint->setAngularUpperLimit(toBt(angularUpperLimit));
    // The tiny linear range holds the two frames together at one point, leaving only the rotation
    // free within the joint's angular limits.
    constraint->setLinearLowerLimit(btVector3(-EPSILON, -EPSILON, -EPSILON));
    constraint->setLinearUpperLimit(btVector3(EPSILON, EPSILON, EPSILON));
    constraint->getTranslationalLimitMotor()->m_damping = 0.01f;
    for (int i = 0; i < 3; ++i)
        constraint->getRotationalLimitMotor(i)->m_damping = 0.01f;
    m_holder.keep(getSpace(), constraint);
}

void BulletFixedJoint::buildImpl()
{
    destroyImpl();
    btRigidBody* a = rigidOf(getBody1());
    btRigidBody* b = rigidOf(getBody2());
    // Damped for good, so that the welded pieces settle.
    for (btRigidBody* rigid : {a, b}) {
        // This runs before the check for both bodies, so a single rigid body is damped even when
        // no constraint follows. Destroying the joint leaves the damping in place.
        if (rigid)
            rigid->setDamping(0.5f, 0.5f);
    }
    if (!a || !b)
        return;
    auto* constraint = new btGeneric6DofConstraint(*a, *b, btTransform::getIdentity(), frameInB(*a, *b), true);
    // Bullet counts axes 0 to 2 as translations and 3 to 5 as rotations.
    for (int axis = 0; axis < 6; ++axis)
        constraint->setLimit(axis, 0.0f, 0.0f);
    constraint->setAngularLowerLimit(btVector3(-EPSILON, -EPSILON, -EPSILON));
    constraint->setAngularUpperLimit(btVector3(EPSILON, EPSILON, EPSILON));
    constraint->setLinearLowerLimit(btVector3(-EPSILON, -EPSILON, -EPSILON));
    constraint->setLinearUpperLimit(btVector3(EPSILON, EPSILON, EPSILON));
    constraint->getTranslationalLimitMotor()->m_damping = 0.0f;
    for (int i = 0; i < 3; ++i)
        constraint->getRotationalLimitMotor(i)->m_damping = 0.0f;
    m_holder.keep(getSpace(), constraint);
}

void BulletHingeJoint::buildImpl()
{
    destroyImpl();
    btRigidBody* a = rigidOf(getBody1());
    btRigidBody* b = rigidOf(getBody2());
    if (!a || !b)
        return;
    // Bullet turns a hinge about the z axis of its frames, which here is the first body's z axis.
    // The limits are angles in radians around it.
    auto* constraint = new btHingeConstraint(*a, *b, btTransform::getIdentity(), frameInB(*a, *b), false);
    constraint->setLimit(lowerLimit, upperLimit);
    m_holder.keep(getSpace(), constraint);
}

} // namespace quarn::bullet
