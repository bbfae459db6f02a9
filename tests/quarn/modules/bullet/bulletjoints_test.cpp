/*
 * Checks Bullet joints and ropes by what they leave in the physics world. The space creates a
 * joint, the test gives it bodies or anchors, and the Bullet object appears once updateJoints or
 * update runs, so constraint() and rope() are read after that call. removeJoint takes the built
 * object out of the world again. The joint tests share two boxes one unit apart, while the rope
 * tests start from one rope with no bodies.
 */
#include "quarn/modules/bullet/bulletjoints.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/modules/bullet/bulletropejoint.h"
#include "tests/quarn/modules/bullet/bulletfixtures.h"
#include "tests/support/logcapture.h"

namespace quarn::bullet::test {
namespace {

class BulletJointTest : public BulletFixture
{
protected:
    // These initialisers call addBox while the fixture is being constructed, before SetUp runs, so
    // the base class must already hold a working space by then. The boxes start at x = 0 and x =
    // 1, which is the distance of 1 the ball joint has to keep.
    RefPtr<BulletBody> a = addBox(Vector(0.0f, 5.0f, 0.0f));
    RefPtr<BulletBody> b = addBox(Vector(1.0f, 5.0f, 0.0f));
};

TEST_F(BulletJointTest, BallJointHoldsTheBodiesTogether)
{
    auto* joint = static_cast<BulletBallJoint*>(space->createBallJoint());
    joint->setBody1(a.get());
    joint->setBody2(b.get());
    space->updateJoints();
    // updateJoints has already built the constraint once. Building again must take the old one out
    // first, or the world would count two.
    joint->buildImpl();
    EXPECT_EQ(space->world()->getNumConstraints(), 1) << "a rebuild replaces the constraint";
    auto* constraint = static_cast<btGeneric6DofConstraint*>(joint->constraint());
    EXPECT_FLOAT_EQ(constraint->getTranslationalLimitMotor()->m_damping, 0.01f);
    EXPECT_FLOAT_EQ(constraint->getRotationalLimitMotor(2)->m_damping, 0.01f);
    // The sideways speed pulls at the joint while both boxes fall. Free fall covers about 4.9
    // units in one second, so a height below 4 leaves plenty of room for damping.
    b->setLinearVelocity(Vector(0.0f, 0.0f, 3.0f));
    run(1.0);
    const Vector pa = a->position();
    const Vector pb = b->position();
    EXPECT_NEAR(std::hypot(pa.x - pb.x, pa.y - pb.y, pa.z - pb.z), 1.0f, 0.1f) << "the distance is kept";
    EXPECT_LT(pa.y, 4.0f) << "falling together";

    space->removeJoint(joint);
    EXPECT_EQ(space->world()->getNumConstraints(), 0);
}

TEST_F(BulletJointTest, HingeNeedsTwoRigidBodies)
{
    RefPtr<BulletBody> wall = addBox(Vector(0.0f, 0.0f, 3.0f), 0.5f, false);
    auto* joint = static_cast<BulletHingeJoint*>(space->createHingeJoint());
    joint->setBody1(a.get());
    joint->setBody2(wall.get());
    // The wall is not dynamic, and with it as second body the joint ends up without a constraint.
    // Giving the joint b instead lets the next updateJoints call build one.
    space->updateJoints();
    EXPECT_EQ(joint->constraint(), nullptr);
    joint->setBody2(b.get());
    // The limits are set before updateJoints so that the hinge is created with them.
    joint->lowerLimit = -0.5f;
    joint->upperLimit = 0.5f;
    space->updateJoints();
    auto* hinge = static_cast<btHingeConstraint*>(joint->constraint());
    ASSERT_NE(hinge, nullptr);
    EXPECT_FLOAT_EQ(hinge->getLowerLimit(), -0.5f);
    EXPECT_FLOAT_EQ(hinge->getUpperLimit(), 0.5f);
}

TEST_F(BulletJointTest, FixedJointDampsItsBodiesForGood)
{
    auto* joint = static_cast<BulletFixedJoint*>(space->createFixedJoint());
    joint->setBody1(a.get());
    joint->setBody2(b.get());
    space->updateJoints();
    ASSERT_NE(joint->constraint(), nullptr);
    // The damping is read after the removal: 0.5 stays on both bodies although the constraint that
    // came with it is gone.
    space->removeJoint(joint);
    EXPECT_FLOAT_EQ(a->rigidBody()->getLinearDamping(), 0.5f);
    EXPECT_FLOAT_EQ(b->rigidBody()->getAngularDamping(), 0.5f);
}

TEST_F(BulletJointTest, RebuildingABodyRebuildsItsJoints)
{
    auto* joint = static_cast<BulletBallJoint*>(space->createBallJoint());
    joint->setBody1(a.get());
    joint->setBody2(b.get());
    space->updateJoints();
    // A Bullet constraint refers directly to its rigid bodies, so it must go before the body does.
    // The joint itself stays in the space and is marked dirty, which lets the next update build a
    // new constraint once b has a shape and a rigid body again.
    b->destroyImpl();
    EXPECT_EQ(joint->constraint(), nullptr) << "no constraint on a deleted rigid body";
    EXPECT_TRUE(joint->isDirty());
    b->createBoxShape(Vector(0.5f, 0.5f, 0.5f, 0.0f));
    b->build();
    space->update(0.0, 0.1);
    EXPECT_NE(joint->constraint(), nullptr);
}

TEST_F(BulletJointTest, ClonedJointStartsWithoutConstraint)
{
    auto* joint = static_cast<BulletBallJoint*>(space->createBallJoint());
    joint->setBody1(a.get());
    joint->setBody2(b.get());
    space->updateJoints();
    // The copy shares the bodies but not the built constraint, which belongs to the original
    // joint.
    RefPtr<quarn::physics::Joint> copy = joint->clone();
    EXPECT_EQ(static_cast<BulletBallJoint*>(copy.get())->constraint(), nullptr);
    EXPECT_EQ(copy->getBody1(), a.get());
}

class BulletRopeTest : public BulletFixture
{
protected:
    // Runs during construction as well, so it relies on the space made by the base class.
    BulletRopeJoint* rope = static_cast<BulletRopeJoint*>(space->createRopeJoint());
};

TEST_F(BulletRopeTest, RopeWithoutBodiesHangsBetweenItsAnchors)
{
    rope->setAnchor1(Vector(0.0f, 0.0f, 0.0f));
    // Nine units shared by ten nodes put node i at y = -i.
    rope->setAnchor2(Vector(0.0f, -9.0f, 0.0f));
    EXPECT_EQ(rope->nodePosition(0).y, 0.0f) << "unbuilt: the zero point";
    space->updateJoints();
    ASSERT_NE(rope->rope(), nullptr);
    EXPECT_FLOAT_EQ(rope->getLength(), 9.0f);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(rope->nodePosition(i).y, -float(i), 1e-5f);
    EXPECT_EQ(rope->nodePosition(10).w, 1.0f);
    EXPECT_EQ(rope->nodePosition(10).y, 0.0f) << "past the last node: the zero point";
    EXPECT_EQ(rope->nodePosition(-1).y, 0.0f);
    EXPECT_NEAR(rope->rope()->getTotalMass(), 1.6f, 1e-4f) << "the mass spread evenly, the pinned ends left out";
    EXPECT_EQ(space->world()->getSoftBodyArray().size(), 1);
    // Pinned ends stay.
    run(0.5);
    EXPECT_NEAR(rope->nodePosition(9).y, -9.0f, 1e-4f);
}

TEST_F(BulletRopeTest, RopeAnchoredToABodyFollowsIt)
{
    RefPtr<BulletBody> weight = addBox(Vector(0.0f, -4.0f, 0.0f));
    // The attachment is an offset from the body's centre: -4 + 0.5 puts the rope's end at y =
    // -3.5, which is 3.5 away from the anchor at 0.
    rope->setAttachment2(Vector(0.0f, 0.5f, 0.0f));
    rope->setAnchor1(Vector(0.0f, 0.0f, 0.0f));
    rope->setBody2(weight.get());
    space->updateJoints();
    EXPECT_NEAR(rope->getLength(), 3.5f, 1e-5f);
    EXPECT_NEAR(rope->nodePosition(9).y, -3.5f, 1e-5f);
    ASSERT_EQ(rope->rope()->m_anchors.size(), 1);
    // This acts on the rope that is already built. The end node moves to -4 at once and the joint
    // stays clean, so no rebuild is needed.
    rope->setAttachment2(Vector(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(rope->nodePosition(9).y, -4.0f, 1e-5f) << "the end node moves with the attachment";
    EXPECT_FALSE(rope->isDirty());
    // Without the rope the weight would fall about 4.9 units to roughly -8.9, below the bound of
    // -8.
    run(1.0);
    EXPECT_GT(weight->position().y, -8.0f) << "the rope holds the weight back";
}

TEST_F(BulletRopeTest, TooShortRopeIsNotBuilt)
{
    rope->setNodeCount(1);
    rope->setAnchor2(Vector(0.0f, -1.0f, 0.0f));
    quarn::test::LogCapture log;
    space->updateJoints();
    EXPECT_TRUE(log.contains("RopeJoint must have >=2 Elements"));
    EXPECT_EQ(rope->rope(), nullptr);
    EXPECT_EQ(rope->nodePosition(0).y, 0.0f);
}

TEST_F(BulletRopeTest, RemovedRopeLeavesTheWorld)
{
    rope->setAnchor2(Vector(0.0f, -1.0f, 0.0f));
    space->updateJoints();
    space->removeJoint(rope);
    // Bullet keeps a soft body both in the soft body array and among the collision objects, so
    // both counts must drop to zero.
    EXPECT_EQ(space->world()->getSoftBodyArray().size(), 0);
    EXPECT_EQ(space->world()->getNumCollisionObjects(), 0);
}

} // namespace
} // namespace quarn::bullet::test

namespace quarn::bullet::test {
namespace {

// A rope hanging through a static body: it snags on a box but passes
// through a capsule.
TEST_F(BulletRopeTest, RopesPassThroughCapsules)
{
    struct Case
    {
        bool capsule;
        bool touches;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        RefPtr<BulletBody> obstacle = static_cast<BulletBody*>(space->createBody());
        if (c.capsule)
            obstacle->createCapsuleShape(0.5f, 1.0f);
        else
            obstacle->createBoxShape(Vector(0.5f, 0.5f, 0.5f, 0.0f));
        obstacle->build();
        // The box spans y = -1.5 to -2.5. Ten nodes over 4 units are about 0.44 apart, so the
        // nodes near -1.78 and -2.22 start inside it.
        obstacle->setPosition(Vector(0.0f, -2.0f, 0.0f));
        space->addBody(obstacle.get());
        rope->setAnchor1(Vector(0.0f, 0.0f, 0.0f));
        rope->setAnchor2(Vector(0.0f, -4.0f, 0.0f));
        space->update(0.0, 0.05);
        ASSERT_NE(rope->rope(), nullptr);
        // m_rcontacts lists the rope's contacts with rigid bodies from the last step.
        EXPECT_EQ(rope->rope()->m_rcontacts.size() > 0, c.touches) << (c.capsule ? "capsule" : "box");
        // The obstacle leaves before the next case, so that each shape meets the rope alone.
        space->removeBody(obstacle.get());
    }
}

} // namespace
} // namespace quarn::bullet::test
