/*
 * Ties physics bodies to scene nodes through a controller and checks both directions of the link.
 * A space makes the controller and body for a node, the test then moves the body directly, and a
 * node update copies the body's pose to the node. The fixture's space and node are shared by the
 * steps of one test, while the flag tests at the end build a controller by hand, with no space at
 * all.
 */
#include <gtest/gtest.h>

#include "quarn/objects/node.h"
#include "quarn/physics/nullbody.h"
#include "quarn/physics/nullspace.h"
#include "quarn/physics/rigidbodycontroller.h"
#include "tests/quarn/objects/scenefixtures.h"
#include "tests/quarn/physics/recordingspace.h"

namespace quarn::physics {
namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::test::FixedVisual;

class RigidBodyControllerTest : public ::testing::Test
{
protected:
    quarn::core::RefPtr<test::RecordingSpace> m_space = new test::RecordingSpace;
    quarn::core::RefPtr<Node> m_node = new Node(new FixedVisual(Vector(0, 0, 0), 1.0f));
};

TEST_F(RigidBodyControllerTest, ControllerForNodeMakesADynamicHullBodyThatTheNodeFollows)
{
    // Moved before the controller is made, so the y of 5 checked below shows that a new body
    // starts at the node's position.
    m_node->setTranslationXYZ(4, 5, 6);
    RigidBodyController* controller = m_space->createControllerForNode(m_node.get());
    ASSERT_NE(controller, nullptr);
    Body* body = controller->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(controller->getSpace(), m_space.get());
    EXPECT_EQ(controller->getNode(), m_node.get());
    EXPECT_TRUE(m_node->hasController(controller));
    EXPECT_TRUE(body->isDynamic());
    EXPECT_EQ(body->getMass(), 100.0f);
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_CONVEX_HULL);
    EXPECT_EQ(body->getObjectKind(), Body::OBJECT_RIGID) << "dynamic before it was built";
    EXPECT_EQ(body->getNode(), m_node.get());
    EXPECT_EQ(m_space->getBodies().size(), 1u);
    EXPECT_FLOAT_EQ(body->position().y, 5.0f);

    body->setPosition(Vector(1, 2, 3));
    const Quaternion turn(Vector(0, 1, 0), 0.5f);
    body->setOrientation(turn);
    // No simulation step runs here: updating the node is enough to make its controller copy the
    // body's pose.
    m_node->update(1.0, 0.1);
    EXPECT_FLOAT_EQ(m_node->getTranslation().x, 1.0f);
    EXPECT_FLOAT_EQ(m_node->getTranslation().z, 3.0f);
    EXPECT_FLOAT_EQ(m_node->getRotation().y, turn.y);
    EXPECT_FLOAT_EQ(m_node->getRotation().w, turn.w);

    EXPECT_EQ(m_space->createControllerForNode(nullptr), nullptr);
}

TEST_F(RigidBodyControllerTest, AClonedControllerDrivesTheSameBody)
{
    RigidBodyController* controller = m_space->createControllerForNode(m_node.get());
    quarn::core::RefPtr<quarn::core::Controller> copy = controller->clone();
    auto* clone = dynamic_cast<RigidBodyController*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getBody(), controller->getBody());
    EXPECT_EQ(clone->getSpace(), m_space.get());

    quarn::core::RefPtr<Node> other = new Node;
    // The pose goes to the node the clone is attached to, not to the body's own node. This one has
    // no visual and no body, yet it moves to x 7 with the shared body.
    other->addController(clone);
    controller->getBody()->setPosition(Vector(7, 0, 0));
    other->update(1.0, 0.1);
    EXPECT_FLOAT_EQ(other->getTranslation().x, 7.0f);
}

TEST_F(RigidBodyControllerTest, ADestroyedBodyLeavesTheNodeWhereItIs)
{
    RigidBodyController* controller = m_space->createControllerForNode(m_node.get());
    controller->getBody()->setPosition(Vector(1, 1, 1));
    m_node->update(1.0, 0.1);
    m_space->removeAllBodies();
    EXPECT_EQ(controller->getBody(), nullptr);
    m_node->setTranslationXYZ(9, 9, 9);
    // Without a body the update must leave the node alone: it stays at 9 and does not jump back to
    // 1, where the body last was.
    m_node->update(2.0, 0.1);
    EXPECT_FLOAT_EQ(m_node->getTranslation().x, 9.0f);
    controller->applyForce(Vector(1, 0, 0)); // nothing to push

    // The controller is still read after the space is gone, so the node has to keep it alive, and
    // the controller must not hold on to a stale space pointer.
    m_space = nullptr;
    EXPECT_EQ(controller->getSpace(), nullptr);
}

TEST(RigidBodyControllerFlagsTest, SetBodyHandsTheDynamicFlagOn)
{
    BodyRefPtr b1 = new NullBody;
    BodyRefPtr b2 = new NullBody;
    quarn::core::RefPtr<RigidBodyController> controller = new RigidBodyController;
    controller->setBody(b1.get());
    EXPECT_TRUE(b1->isDynamic());
    // Switching bodies clears the flag on the old body as well as setting it on the new one.
    // Setting null, further down, does neither.
    controller->setBody(b2.get());
    EXPECT_FALSE(b1->isDynamic());
    EXPECT_TRUE(b2->isDynamic());
    controller->setBody(nullptr);
    EXPECT_TRUE(b2->isDynamic()) << "letting go leaves the last body dynamic";
    EXPECT_EQ(controller->getBody(), nullptr);
}

TEST(RigidBodyControllerFlagsTest, ApplyForceReachesTheBody)
{
    // Declared before the body, which is given its address: locals are destroyed in reverse order,
    // so the log outlives its user.
    test::CallLog log;
    BodyRefPtr body = new test::RecordingBody(&log);
    quarn::core::RefPtr<RigidBodyController> controller = new RigidBodyController;
    controller->setBody(body.get());
    controller->applyForce(Vector(0, 2, 0));
    controller->applyForce(Vector(0, 3, 0));
    // Forces add up, 2 + 3 = 5; the second call does not replace the first.
    EXPECT_FLOAT_EQ(body->force().y, 5.0f);
}

} // namespace
} // namespace quarn::physics
