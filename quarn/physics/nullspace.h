/*
 * Stands in for a simulated space by overriding the steps, queries and creation hooks with empty
 * or minimal versions, while everything else comes from Space.
 */
#pragma once

#include "quarn/physics/space.h"

namespace quarn::physics {

// A space without a physics library: the lists, scene helpers and joint
// bookkeeping work, steps and queries do nothing, and only rope joints
// exist.
class NullSpace : public Space
{
public:
    NullSpace() = default;

    // Time does not advance anything here, and this call notifies no listener, so it does not run
    // a character's step.
    void step(double, double) override {}
    // No query touches its callback or intersector. Results from an earlier query stay in it, and
    // a fresh one stays empty, which probeGround reads as no ground.
    void rayTest(RayIntersector&, float) override {}
    void boxTest(CollisionCallback&, const quarn::math::AxisAlignedBox&) override {}
    void orientedBoxTest(CollisionCallback&, const quarn::math::OrientedBox&) override {}
    void coneTest(CollisionCallback&, const ConeVolume&) override {}
    void sphereTest(CollisionCallback&, const quarn::math::Vector&, float) override {}
    void capsuleTest(CollisionCallback&, const quarn::math::Vector&, const quarn::math::Quaternion&, float,
                     float) override
    {
    }
    void cylinderTest(CollisionCallback&, const quarn::math::Vector&, const quarn::math::Quaternion&, float,
                      float) override
    {
    }
    void capsuleSweepTest(CollisionCallback&, const quarn::math::Vector&, const quarn::math::Quaternion&,
                          const quarn::math::Vector&, const quarn::math::Quaternion&, float, float) override
    {
    }
    void sphereSweepTest(CollisionCallback&, const quarn::math::Vector&, const quarn::math::Quaternion&,
                         const quarn::math::Vector&, const quarn::math::Quaternion&, float) override
    {
    }

protected:
    Body* createBodyImpl() override;
    // Null is the regular answer for ball, hinge and fixed joints, so whoever calls these hooks
    // has to expect it.
    BallJoint* createBallJointImpl() override { return nullptr; }
    HingeJoint* createHingeJointImpl() override { return nullptr; }
    RopeJoint* createRopeJointImpl() override;
    FixedJoint* createFixedJointImpl() override { return nullptr; }
};

} // namespace quarn::physics
