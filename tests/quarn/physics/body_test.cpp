/*
 * Checks the bookkeeping that physics bodies, surfaces, joints, spaces and ray queries share, with
 * no real simulation behind it. The null back end supplies objects whose physics does nothing,
 * while the recording doubles log hook calls or replay prepared hits. Bodies and joints refer to
 * each other, so several tests change one side and read the other. Objects are mostly held by
 * reference-counting pointers, and what a test passes by plain pointer, such as a log or a space,
 * is declared before its user so that it is destroyed later.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

#include "quarn/graphics/material.h"
#include "quarn/objects/node.h"
#include "quarn/physics/balljoint.h"
#include "quarn/physics/hingejoint.h"
#include "quarn/physics/nullbody.h"
#include "quarn/physics/nullropejoint.h"
#include "quarn/physics/nullspace.h"
#include "quarn/physics/physicssurface.h"
#include "tests/quarn/objects/scenefixtures.h"
#include "tests/quarn/physics/recordingspace.h"

namespace quarn::physics {
namespace {

using quarn::math::Vector;
using quarn::objects::test::FixedVisual;

// The ids are compared with each other, not with fixed numbers, since bodies made by earlier tests
// may have moved the counter. If the first body gets n, the second gets n + 1 and the clone n + 2,
// so no other body may be created in between.
TEST(BodyTest, ANewBodyHasTheDefaultsAndTheNextId)
{
    BodyRefPtr first = new NullBody;
    BodyRefPtr second = new NullBody;
    EXPECT_EQ(second->getId(), first->getId() + 1);
    BodyRefPtr copy = first->clone();
    EXPECT_EQ(copy->getId(), second->getId() + 1) << "a clone takes a new id";

    EXPECT_EQ(first->getMass(), 100.0f);
    EXPECT_FALSE(first->isDynamic());
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->getObjectKind(), Body::OBJECT_NONE);
    EXPECT_EQ(first->getShapeType(), Body::SHAPE_NONE);
    EXPECT_EQ(first->getChangedFlags(), 0);
    EXPECT_EQ(first->getReportMask(), 1);
    EXPECT_EQ(first->getCollisionGroup(), 0);
    EXPECT_EQ(first->getCollisionMask(), 0);
}

TEST(BodyTest, ACopySharesItsReferencesButNoJointsOrSpaceList)
{
    quarn::core::RefPtr<NullSpace> space = new NullSpace;
    BodyRefPtr body = space->createBody();
    space->addBody(body.get());
    quarn::core::RefPtr<quarn::objects::Node> node = new quarn::objects::Node;
    body->setNode(node.get());
    // The values set from here on differ from a new body's defaults, for example mass 7 against
    // 100 and report mask 3 against 1, so a clone that merely started afresh would fail.
    body->setMass(7.0f);
    body->setDynamic(true);
    body->setCollisionGroup(2);
    body->setCollisionMask(5);
    body->setReportMask(3);
    // Gives the source a joint, without which the empty joint list of the copy would prove
    // nothing.
    space->createRopeJoint()->setBody1(body.get());

    BodyRefPtr copy = body->clone();
    EXPECT_EQ(copy->getNode(), node.get());
    EXPECT_EQ(copy->getMass(), 7.0f);
    EXPECT_TRUE(copy->isDynamic());
    EXPECT_EQ(copy->getCollisionGroup(), 2);
    EXPECT_EQ(copy->getCollisionMask(), 5);
    EXPECT_EQ(copy->getReportMask(), 3);
    // The copy names the same space but is not listed in it: the body count stays at 1, so a clone
    // has to be added to the space separately.
    EXPECT_EQ(copy->getSpace(), space.get());
    EXPECT_TRUE(copy->getJoints().empty());
    EXPECT_EQ(space->getBodies().size(), 1u);
}

TEST(BodyTest, JointListKeepsOneEntryPerJoint)
{
    quarn::core::RefPtr<NullSpace> space = new NullSpace;
    BodyRefPtr body = new NullBody;
    JointRefPtr joint = new NullRopeJoint(space.get());
    body->addJoint(joint.get());
    body->addJoint(joint.get());
    EXPECT_EQ(body->getJoints().size(), 1u);
    // One removal undoes both additions, and the second returns false because nothing is left to
    // remove.
    EXPECT_TRUE(body->removeJoint(joint.get()));
    EXPECT_FALSE(body->removeJoint(joint.get()));
    // Added again so that clearJoints has an entry to drop.
    body->addJoint(joint.get());
    body->clearJoints();
    EXPECT_TRUE(body->getJoints().empty());
}

TEST(BodyTest, ACollisionVisualBringsItsPhysicsSurface)
{
    test::CallLog log;
    BodyRefPtr body = new test::RecordingBody(&log);
    quarn::core::RefPtr<FixedVisual> withSurface = new FixedVisual(Vector(0, 0, 0), 1.0f);
    quarn::core::RefPtr<PhysicsSurface> surface = new PhysicsSurface;
    // The surface goes into the material first, because the body looks for it while it takes the
    // visual.
    withSurface->getMaterial()->setSurface(surface.get());

    body->setCollisionVisual(withSurface.get());
    EXPECT_EQ(body->getSurface(), surface.get());
    EXPECT_EQ(log.size(), 1u);
    body->setCollisionVisual(withSurface.get());
    EXPECT_EQ(log.size(), 1u) << "the same visual again changes nothing";

    quarn::core::RefPtr<FixedVisual> plain = new FixedVisual(Vector(0, 0, 0), 1.0f);
    // A plain graphics surface, not a PhysicsSurface. The body keeps the surface it had, yet the
    // shape hook still runs because the visual itself is new.
    plain->getMaterial()->setSurface(new quarn::graphics::Surface);
    body->setCollisionVisual(plain.get());
    EXPECT_EQ(body->getSurface(), surface.get()) << "another surface kind leaves the body's";
    EXPECT_EQ(log.back(), "body " + std::to_string(body->getId()) + " shapeChanged");
}

TEST(BodyTest, AShapeFromVisualNeedsACollisionVisualOrANodeVisual)
{
    test::CallLog log;
    BodyRefPtr body = new test::RecordingBody(&log);
    // Caught by hand so that the message can be compared as well as the type. FAIL leaves the test
    // at once if nothing is thrown.
    try {
        body->createShapeFromVisual();
        FAIL() << "no visual at all";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Empty collisionshape");
    }
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_NONE);

    // No collision visual is set here, so the shape has to come from the visual of the node.
    quarn::core::RefPtr<quarn::objects::Node> node = new quarn::objects::Node(new FixedVisual(Vector(0, 0, 0), 1));
    body->setNode(node.get());
    body->createShapeFromVisual();
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_MESH);
}

TEST(PhysicsSurfaceTest, DefaultsAndTheChangeHook)
{
    struct Counting : PhysicsSurface
    {
        // Counts calls of the hook. The two setters below each change a value, 1 to 0.5 and 0 to
        // 0.25, which gives 2.
        void changed() override { ++changes; }
        int changes = 0;
    };
    quarn::core::RefPtr<Counting> surface = new Counting;
    EXPECT_EQ(surface->getFriction(), 1.0f);
    EXPECT_EQ(surface->getBounciness(), 0.0f);
    EXPECT_EQ(surface->getLinearDamping(), 0.0f);
    surface->setFriction(0.5f);
    surface->setBounciness(0.25f);
    EXPECT_EQ(surface->changes, 2);
    EXPECT_EQ(surface->getFriction(), 0.5f);
}

TEST(JointTest, SetBodyMovesTheJointBetweenJointLists)
{
    quarn::core::RefPtr<NullSpace> space = new NullSpace;
    BodyRefPtr b = new NullBody;
    BodyRefPtr c = new NullBody;
    // A plain pointer: the test relies on the space to keep the joint alive.
    RopeJoint* joint = space->createRopeJoint();
    joint->setBody1(b.get());
    EXPECT_EQ(b->getJoints().size(), 1u);
    EXPECT_TRUE(joint->isDirty());
    joint->setBody1(c.get());
    EXPECT_TRUE(b->getJoints().empty());
    EXPECT_EQ(c->getJoints().size(), 1u);
    EXPECT_EQ(joint->getBody1(), c.get());
    joint->setBody1(nullptr);
    EXPECT_TRUE(c->getJoints().empty());
    EXPECT_EQ(joint->getBody1(), nullptr);
}

TEST(JointTest, ADestroyedBodyEmptiesTheJointsPointer)
{
    quarn::core::RefPtr<NullSpace> space = new NullSpace;
    RopeJoint* joint = space->createRopeJoint();
    {
        // The only reference the test holds ends with this scope. Were the joint to own its body,
        // the body would survive and getBody2 would not be null.
        BodyRefPtr body = new NullBody;
        joint->setBody2(body.get());
    }
    EXPECT_EQ(joint->getBody2(), nullptr);
}

TEST(JointTest, EachKindStartsWithItsDefaults)
{
    quarn::core::RefPtr<NullSpace> space = new NullSpace;
    test::RecordingJoint<HingeJoint> hinge(space.get());
    EXPECT_EQ(hinge.axis1.x, 1.0f);
    EXPECT_EQ(hinge.axis2.x, 1.0f);
    EXPECT_EQ(hinge.axis2.y, 0.0f);
    EXPECT_EQ(hinge.lowerLimit, -std::numbers::pi_v<float>);
    EXPECT_EQ(hinge.upperLimit, std::numbers::pi_v<float>);
    EXPECT_TRUE(hinge.isEnabled());
    EXPECT_FALSE(hinge.isDirty());
    EXPECT_EQ(hinge.getSpace(), space.get());

    test::RecordingJoint<BallJoint> ball(space.get());
    EXPECT_EQ(ball.angularLowerLimit.x, 1.1754944e-38f);
    EXPECT_EQ(ball.angularUpperLimit.z, 3.4028235e+38f);
    EXPECT_EQ(ball.linearLowerLimit.y, -1e-5f);
    EXPECT_EQ(ball.linearUpperLimit.y, 1e-5f);

    quarn::core::RefPtr<RopeJoint> rope = new NullRopeJoint(space.get());
    EXPECT_EQ(rope->getNodeCount(), 10);
    EXPECT_EQ(rope->getTotalMass(), 2.0f);
    EXPECT_EQ(rope->getLength(), 0.0f);
    EXPECT_EQ(rope->getAttachment1().x, 0.0f);
    rope->setAttachment2(Vector(1, 2, 3));
    // Differs from the default of 10, so the clone must have copied it.
    rope->setNodeCount(4);
    quarn::core::RefPtr<Joint> copy = rope->clone();
    auto* ropeCopy = dynamic_cast<NullRopeJoint*>(copy.get());
    ASSERT_NE(ropeCopy, nullptr);
    EXPECT_EQ(ropeCopy->getNodeCount(), 4);
    EXPECT_EQ(ropeCopy->getAttachment2().y, 2.0f);
}

TEST(NullBackEndTest, BodiesStayAtTheOriginAndOnlyRopeJointsExist)
{
    quarn::core::RefPtr<NullSpace> space = new NullSpace;
    BodyRefPtr body = space->createBody();
    body->setPosition(Vector(1, 2, 3));
    body->setOrientation(quarn::math::Quaternion(0, 1, 0, 0));
    body->addForce(Vector(1, 0, 0));
    EXPECT_EQ(body->position().x, 0.0f);
    EXPECT_EQ(body->position().w, 1.0f);
    EXPECT_EQ(body->orientation().w, 1.0f);
    EXPECT_EQ(body->orientation().y, 0.0f);
    EXPECT_EQ(body->force().x, 0.0f);
    EXPECT_TRUE(body->isContactResponseDisabled());
    EXPECT_EQ(body->activationState(), Body::AS_ACTIVE);

    // Callers have to expect null for these kinds, and a refused joint leaves no entry in the
    // joint list.
    EXPECT_EQ(space->createBallJoint(), nullptr);
    EXPECT_EQ(space->createHingeJoint(), nullptr);
    EXPECT_EQ(space->createFixedJoint(), nullptr);
    EXPECT_TRUE(space->getJoints().empty());
    RopeJoint* rope = space->createRopeJoint();
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(space->getJoints().size(), 1u);
    EXPECT_EQ(rope->getSpace(), space.get());

    space->simulate(5.0, 0.1);
    // The first argument becomes the simulation time as it is; the step of 0.1 is not added.
    EXPECT_EQ(space->getSimulationTime(), 5.0);
}

TEST(NullBackEndTest, QueriesLeaveTheirListsAsTheyWere)
{
    quarn::core::RefPtr<NullSpace> space = new NullSpace;
    RayIntersector ray(quarn::math::Ray(Vector(0, 0, 0), Vector(0, 0, 1)));
    EXPECT_EQ(ray.mode(), RayIntersector::MODE_ALL);
    EXPECT_EQ(ray.firstIntersection(), nullptr);
    // One entry is put in beforehand, so a query that cleared the list would be noticed as well as
    // one that added to it.
    ray.intersections().push_back({3.0f, Vector(0, 0, 3), Vector(0, 0, -1), nullptr});
    space->rayTest(ray, 10.0f);
    ASSERT_NE(ray.firstIntersection(), nullptr);
    EXPECT_EQ(ray.firstIntersection()->distance, 3.0f);

    Space::CollisionCallback callback;
    callback.results().push_back({});
    space->sphereTest(callback, Vector(0, 0, 0), 1.0f);
    space->boxTest(callback, quarn::math::AxisAlignedBox());
    EXPECT_EQ(callback.results().size(), 1u);
}

// The hits a back end reports for a ray go through the intersector's filter
// in mode 1 and not in mode 0.
TEST(RayIntersectorTest, TheFilterDecidesOnlyWhenEveryHitIsKept)
{
    test::RecordingSpace space;
    BodyRefPtr skipped = space.createBody();
    BodyRefPtr kept = space.createBody();
    struct SkipOne : RayIntersector
    {
        SkipOne(Body* body) : RayIntersector(quarn::math::Ray(Vector(0, 0, 0), Vector(1, 0, 0))), skip(body) {}
        bool accept(Body* body) override { return body != skip; }
        Body* skip;
    };
    // The nearer hit is on the body the filter rejects, so the two modes must give different
    // answers: the hit at 2 when all are kept, the one at 1 when the nearest is wanted.
    const std::vector<RayIntersector::Intersection> hits{{1.0f, Vector(1, 0, 0), Vector(-1, 0, 0), skipped.get()},
                                                          {2.0f, Vector(2, 0, 0), Vector(-1, 0, 0), kept.get()}};
    SkipOne ray(skipped.get());
    // One list of hits for each of the two ray tests below.
    space.rayScript = {hits, hits};
    space.rayTest(ray, 5.0f);
    ASSERT_EQ(ray.intersections().size(), 1u);
    EXPECT_EQ(ray.firstIntersection()->body, kept.get());
    ray.setMode(RayIntersector::MODE_NEAREST);
    space.rayTest(ray, 5.0f);
    // Still one hit: the result of the first ray test was replaced, not added to.
    ASSERT_EQ(ray.intersections().size(), 1u);
    EXPECT_EQ(ray.firstIntersection()->body, skipped.get());
}

} // namespace
} // namespace quarn::physics
