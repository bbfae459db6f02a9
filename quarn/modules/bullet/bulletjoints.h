/*
 * Joint classes that pair the engine's ball, fixed and hinge joints with a Bullet constraint. Each
 * joint delegates ownership to a BulletConstraintHolder: buildImpl fills it, destroyImpl empties
 * it, and a repeated release does nothing.
 */
#pragma once

#include "quarn/physics/balljoint.h"
#include "quarn/physics/fixedjoint.h"
#include "quarn/physics/hingejoint.h"

class btTypedConstraint;

namespace quarn::bullet {

class BulletSpace;

// The constraint of a joint kind, built from the poses the two rigid bodies
// have at build time: the joint sits at the first body's origin, along its
// axes.
class BulletConstraintHolder
{
public:
    BulletConstraintHolder() = default;
    // A copy starts empty on purpose: two holders with one pointer would delete the constraint
    // twice.
    BulletConstraintHolder(const BulletConstraintHolder&) {}
    BulletConstraintHolder& operator=(const BulletConstraintHolder&) = delete;
    // Defined in the source file, because deleting the constraint needs its complete type and only
    // a forward declaration is visible here.
    ~BulletConstraintHolder();

    btTypedConstraint* constraint() const { return m_constraint; }
    // Takes the constraint into the world of the space, collisions between
    // the linked bodies off.
    void keep(quarn::physics::Space* space, btTypedConstraint* constraint);
    // Does nothing on an empty holder, so it may be called repeatedly.
    void release();

private:
    // Not owned. The space must still exist when the constraint is released, because release looks
    // up its world.
    quarn::physics::Space* m_space = nullptr;
    // Owned from keep until release; null when nothing is built.
    btTypedConstraint* m_constraint = nullptr;
};

class BulletBallJoint : public quarn::physics::BallJoint
{
public:
    explicit BulletBallJoint(quarn::physics::Space* space) : BallJoint(space) {}
    // The joint's settings are copied but the holder comes up empty, so a clone has no constraint
    // until its own buildImpl runs.
    BulletBallJoint(const BulletBallJoint& other) = default;
    // Inside a destructor the call resolves to this class's destroyImpl. The holder's own
    // destructor then finds nothing left to release.
    ~BulletBallJoint() override { destroyImpl(); }

    Joint* clone() const override { return new BulletBallJoint(*this); }
    void destroyImpl() override { m_holder.release(); }
    void buildImpl() override;
    btTypedConstraint* constraint() const { return m_holder.constraint(); }

private:
    BulletConstraintHolder m_holder;
};

class BulletFixedJoint : public quarn::physics::FixedJoint
{
public:
    explicit BulletFixedJoint(quarn::physics::Space* space) : FixedJoint(space) {}
    BulletFixedJoint(const BulletFixedJoint& other) = default;
    ~BulletFixedJoint() override { destroyImpl(); }

    Joint* clone() const override { return new BulletFixedJoint(*this); }
    void destroyImpl() override { m_holder.release(); }
    void buildImpl() override;
    btTypedConstraint* constraint() const { return m_holder.constraint(); }

private:
    BulletConstraintHolder m_holder;
};

class BulletHingeJoint : public quarn::physics::HingeJoint
{
public:
    explicit BulletHingeJoint(quarn::physics::Space* space) : HingeJoint(space) {}
    BulletHingeJoint(const BulletHingeJoint& other) = default;
    ~BulletHingeJoint() override { destroyImpl(); }

    Joint* clone() const override { return new BulletHingeJoint(*this); }
    void destroyImpl() override { m_holder.release(); }
    void buildImpl() override;
    btTypedConstraint* constraint() const { return m_holder.constraint(); }

private:
    BulletConstraintHolder m_holder;
};

} // namespace quarn::bullet
