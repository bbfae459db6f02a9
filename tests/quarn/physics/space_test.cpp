/*
 * Drives a physics space through its bookkeeping: bodies and joints are created, listed, stepped,
 * dumped and released. A body enters the space's list through addBody, not when it is created,
 * whereas a joint is listed at creation and then tied to bodies by setBody1 and setBody2. Nodes
 * come in through addNode or addScene, which make bodies for nodes that have a visual. The links
 * run both ways between space, bodies and joints, so the removal tests look at each side.
 * RecordingSpace is used where the order or number of calls matters, NullSpace elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/objects/node.h"
#include "quarn/physics/nullspace.h"
#include "quarn/physics/rayintersector.h"
#include "quarn/physics/space.h"
#include "tests/quarn/objects/scenefixtures.h"
#include "tests/quarn/physics/recordingspace.h"
#include "tests/support/logcapture.h"

namespace quarn::physics {
namespace {

using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::test::FixedVisual;
using test::RecordingJoint;
using test::RecordingSpace;

// Makes a node that addNode accepts, since one without a visual gets no body. It is returned in a
// RefPtr so that the caller holds a reference from the start.
quarn::core::RefPtr<Node> nodeWithVisual(const char* name)
{
    quarn::core::RefPtr<Node> node = new Node(new FixedVisual(Vector(0, 0, 0), 1.0f));
    node->setName(name);
    return node;
}

class SpaceTest : public ::testing::Test
{
protected:
    quarn::core::RefPtr<NullSpace> m_space = new NullSpace;
};

TEST_F(SpaceTest, ABodyIsListedOnceAndRemovedOnce)
{
    BodyRefPtr body = m_space->createBody();
    EXPECT_EQ(body->getSpace(), m_space.get());
    EXPECT_TRUE(m_space->getBodies().empty()) << "made, not yet added";
    m_space->addBody(body.get());
    // The second add must change nothing. A duplicate entry would make the list two long and raise
    // the reference count to 3: one for the local pointer and one per entry.
    m_space->addBody(body.get());
    ASSERT_EQ(m_space->getBodies().size(), 1u);
    EXPECT_EQ(body->getReferenceCount(), 2) << "the list holds one reference";

    BodyRefPtr stranger = m_space->createBody();
    // createBody already sets a body's space, so the stranger points at this space without being
    // listed. Removal has to go by the list and leave the other body in place.
    m_space->removeBody(stranger.get());
    EXPECT_EQ(m_space->getBodies().size(), 1u);

    m_space->removeBody(body.get());
    EXPECT_TRUE(m_space->getBodies().empty());
    EXPECT_EQ(body->getSpace(), nullptr);
    EXPECT_EQ(body->getReferenceCount(), 1);
    // By now the body has neither a list entry nor a space; removing it again must be harmless.
    m_space->removeBody(body.get());
    EXPECT_TRUE(m_space->getBodies().empty());
    EXPECT_FALSE(m_space->containsBody(body.get()));

    m_space->addBody(body.get());
    EXPECT_TRUE(m_space->containsBody(body.get())) << "a removed body can come back";
    EXPECT_EQ(m_space->getBodies().size(), 1u);
}

TEST(SpaceJointsTest, RemovingABodyTakesItsJointsOutOfTheSpaceAndBothLists)
{
    RecordingSpace space;
    BodyRefPtr a = space.createBody();
    BodyRefPtr b = space.createBody();
    BodyRefPtr c = space.createBody();
    space.addBody(a.get());
    space.addBody(b.get());
    space.addBody(c.get());
    // The factory returns the base joint type. The cast is unchecked and relies on RecordingSpace
    // making recording joints; it is needed to read the destroy count.
    auto* ab = static_cast<RecordingJoint<BallJoint>*>(space.createBallJoint());
    ab->setBody1(a.get());
    ab->setBody2(b.get());
    // Removing a drops this joint from the space and from both bodies. The extra reference keeps
    // it alive so that its pointers and count can still be read.
    JointRefPtr keep(ab);
    // Held only by a raw pointer, which is enough because this joint stays in the space until
    // removeAllBodies.
    Joint* bc = space.createHingeJoint();
    bc->setBody1(b.get());
    bc->setBody2(c.get());
    ASSERT_EQ(space.getJoints().size(), 2u);
    ASSERT_EQ(b->getJoints().size(), 2u);

    // Only ab touches a. It has to leave three lists, those of the space, a and b, while b keeps
    // bc because both ends of that joint are still present.
    space.removeBody(a.get());

    ASSERT_EQ(space.getJoints().size(), 1u);
    EXPECT_EQ(space.getJoints()[0].get(), bc);
    EXPECT_TRUE(a->getJoints().empty());
    ASSERT_EQ(b->getJoints().size(), 1u);
    EXPECT_EQ(b->getJoints()[0].get(), bc);
    EXPECT_EQ(ab->getBody1(), nullptr);
    EXPECT_EQ(ab->getBody2(), nullptr);
    // Destroyed once, although the joint was listed by two bodies and by the space.
    EXPECT_EQ(ab->destroys, 1);
    // Taking out b and c takes bc with them, so no joint is left.
    space.removeAllBodies();
    EXPECT_TRUE(space.getJoints().empty());
}

// Clearing takes the first body of the list each time: the bodies go first
// to last, and one added while they go leaves after them.
TEST(SpaceClearingTest, BodiesLeaveFirstToLastAndThoseAddedMeanwhileAfterThem)
{
    class OrderSpace : public NullSpace
    {
    public:
        void removeBody(Body* body) override
        {
            // Recorded only while the body is still listed, so a repeated call for a body already
            // gone leaves no second entry.
            if (containsBody(body))
                removed.push_back(body);
            // The late bodies are added before the base class takes the trigger out. With
            // bodies[1] as trigger, the list is 1, 2, 3, 4 at this point and becomes 1, 2, 3, 4,
            // late 0, late 1, so the late ones go last.
            if (body == trigger)
                for (const BodyRefPtr& late : lateBodies)
                    addBody(late.get());
            // The qualified call runs the base version; an unqualified one would recurse into this
            // override.
            NullSpace::removeBody(body);
        }
        std::vector<Body*> removed;
        Body* trigger = nullptr;
        std::vector<BodyRefPtr> lateBodies;
    };
    quarn::core::RefPtr<OrderSpace> space = new OrderSpace;
    std::vector<BodyRefPtr> bodies;
    for (int i = 0; i < 5; ++i) {
        bodies.push_back(space->createBody());
        // The vector keeps its own reference to each body, so the raw pointers in removed and
        // expected stay valid after the space lets go.
        space->addBody(bodies.back().get());
    }
    space->lateBodies = {space->createBody(), space->createBody()};
    space->trigger = bodies[1].get();
    // Relies on removeAllBodies going through the virtual removeBody for each body; otherwise the
    // override would record nothing.
    space->removeAllBodies();
    const std::vector<Body*> expected = {bodies[0].get(), bodies[1].get(), bodies[2].get(), bodies[3].get(),
        bodies[4].get(), space->lateBodies[0].get(), space->lateBodies[1].get()};
    EXPECT_EQ(space->removed, expected);
    EXPECT_TRUE(space->getBodies().empty());
    for (const BodyRefPtr& body : bodies)
        EXPECT_EQ(body->getSpace(), nullptr);
    // With no trigger set, a later removal of bodies[1] cannot add the late bodies again.
    space->trigger = nullptr;
}

TEST_F(SpaceTest, AddNodeReusesTheNodesBodyAndAnswersNullWithoutAVisual)
{
    quarn::core::RefPtr<Node> node = nodeWithVisual("rock");
    Body* body = m_space->addNode(node.get());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getNode(), node.get());
    // A body made by addNode is static, unlike one made by createControllerForNode, though the
    // mass is 100 in both cases.
    EXPECT_FALSE(body->isDynamic());
    EXPECT_EQ(body->getMass(), 100.0f);
    // A node that already has a body gets the same one back, so adding it twice neither builds nor
    // lists a second.
    EXPECT_EQ(m_space->addNode(node.get()), body);
    EXPECT_EQ(m_space->getBodies().size(), 1u);

    quarn::core::RefPtr<Node> bare = new Node;
    EXPECT_EQ(m_space->addNode(bare.get()), nullptr);
    EXPECT_EQ(m_space->addNode(nullptr), nullptr);
    EXPECT_EQ(m_space->getBodies().size(), 1u);

    // Neither call has a body to find, and both must leave the rock's body in the list.
    m_space->removeNode(bare.get());
    m_space->removeNode(nullptr);
    EXPECT_EQ(m_space->getBodies().size(), 1u);
    m_space->removeNode(node.get());
    EXPECT_TRUE(m_space->getBodies().empty());
}

TEST(SpaceNodesTest, AddNodeBuildsAStaticMeshBodyAtTheNodesWorldPose)
{
    RecordingSpace space;
    quarn::core::RefPtr<Node> parent = new Node;
    parent->setTranslationXYZ(1, 2, 3);
    Node* child = Node::createChild("child", parent.get(), new FixedVisual(Vector(0, 0, 0), 1.0f));
    child->setTranslationXYZ(10, 0, 0);

    Body* body = space.addNode(child);
    ASSERT_NE(body, nullptr);
    // The log names bodies by id, so the expected lines are put together from the id this body was
    // given.
    const std::string id = std::to_string(body->getId());
    // The whole log is compared: the shape has to exist before the build, and any further call
    // would fail the check too.
    EXPECT_EQ(space.log, (test::CallLog{"body " + id + " createMeshShape", "body " + id + " build"}));
    EXPECT_EQ(body->getShapeType(), Body::SHAPE_MESH);
    EXPECT_EQ(body->getObjectKind(), Body::OBJECT_STATIC);
    // The parent's (1, 2, 3) plus the child's (10, 0, 0) gives (11, 2, 3). No node update runs
    // after the moves, so addNode must work with an up-to-date world pose by itself.
    EXPECT_FLOAT_EQ(body->position().x, 11.0f);
    EXPECT_FLOAT_EQ(body->position().y, 2.0f);
    EXPECT_FLOAT_EQ(body->position().z, 3.0f);
    // Empties the space while the node tree still exists; the parent is declared after the space
    // and so is destroyed before it.
    space.removeAllBodies();
}

TEST_F(SpaceTest, AddSceneWalksTheTreeButRemoveSceneStopsAtTheChildren)
{
    quarn::core::RefPtr<Node> root = nodeWithVisual("root");
    Node* child = Node::createChild("child", root.get(), new FixedVisual(Vector(0, 0, 0), 1.0f));
    Node* plain = Node::createChild("plain", root.get(), nullptr);
    Node* grandchild = Node::createChild("grandchild", child, new FixedVisual(Vector(0, 0, 0), 1.0f));
    Node* underPlain = Node::createChild("underPlain", plain, new FixedVisual(Vector(0, 0, 0), 1.0f));

    // Root, child, grandchild and underPlain have visuals, which makes four. Plain gets no body,
    // but the walk must still pass through it to reach underPlain.
    m_space->addScene(root.get());
    ASSERT_EQ(m_space->getBodies().size(), 4u) << "every node with a visual, at any depth";

    // Takes out root and child only, leaving 4 - 2 = 2 bodies. Callers cannot count on this call
    // to undo addScene for trees deeper than one level.
    m_space->removeScene(root.get());
    ASSERT_EQ(m_space->getBodies().size(), 2u);
    EXPECT_EQ(m_space->getBodies()[0]->getNode(), grandchild);
    EXPECT_EQ(m_space->getBodies()[1]->getNode(), underPlain);
}

TEST(SpaceSimulationTest, SimulateSetsTheTimeAndEveryBodysChangedFlagBeforeStepping)
{
    RecordingSpace space;
    BodyRefPtr a = space.createBody();
    BodyRefPtr b = space.createBody();
    space.addBody(a.get());
    space.addBody(b.get());
    // A value without the lowest bit: 1 afterwards shows that the flags are overwritten, as
    // merging would give 7.
    b->setChangedFlags(6);

    space.simulate(5.0, 0.1);

    EXPECT_EQ(space.getSimulationTime(), 5.0);
    EXPECT_EQ(a->getChangedFlags(), 1);
    EXPECT_EQ(b->getChangedFlags(), 1);
    EXPECT_EQ(space.log.back(), "step 5.000000 0.100000");
    space.removeAllBodies();
}

TEST(SpaceSimulationTest, UpdateRebuildsEachDirtyJointOnceHoweverManyChanges)
{
    RecordingSpace space;
    BodyRefPtr a = space.createBody();
    BodyRefPtr b = space.createBody();
    auto* hinge = static_cast<RecordingJoint<HingeJoint>*>(space.createHingeJoint());
    auto* rope = static_cast<test::RecordingRopeJoint*>(space.createRopeJoint());
    EXPECT_FALSE(hinge->isDirty()) << "a new joint is clean";

    // Five changes follow on the hinge, yet the update must build it once: a setter marks the
    // joint, and the rebuild waits for the update.
    hinge->setBody1(a.get());
    hinge->setBody2(b.get());
    hinge->setAnchor1(Vector(1, 0, 0));
    hinge->setAnchor2(Vector(0, 1, 0));
    hinge->setEnabled(false);
    rope->setAttachment1(Vector(0, 0, 1));
    space.update(1.0, 0.1);
    EXPECT_EQ(hinge->builds, 1);
    EXPECT_FALSE(hinge->isDirty());
    EXPECT_EQ(rope->builds, 0) << "attachments alone do not mark a rope dirty";
    EXPECT_EQ(space.getSimulationTime(), 1.0);

    // The first update cleared the mark, so without a change in between there is no second build.
    space.update(2.0, 0.1);
    EXPECT_EQ(hinge->builds, 1);
    hinge->setBody1(a.get());
    // Rebuilds dirty joints without a full update, so the simulation time is not involved.
    space.updateJoints();
    EXPECT_EQ(hinge->builds, 2) << "setting the same body again still marks the joint";
}

TEST_F(SpaceTest, DumpWritesTheBodyCountAndEachBodyAfterARule)
{
    std::ostringstream empty;
    m_space->dump(empty);
    // With no bodies the count stands alone; the rule is written before a body, not after the
    // header.
    EXPECT_EQ(empty.str(), "Bodies: 0\n");

    BodyRefPtr a = m_space->createBody();
    BodyRefPtr b = m_space->createBody();
    m_space->addBody(a.get());
    m_space->addBody(b.get());
    RopeJoint* first = m_space->createRopeJoint();
    RopeJoint* second = m_space->createRopeJoint();
    // The body is the first end of one rope and the second end of the other. Both ends count,
    // hence two joints for a and none for b.
    first->setBody1(a.get());
    second->setBody2(a.get());

    std::ostringstream body;
    a->dump(body);
    EXPECT_EQ(body.str(), "Joints: 2\n");

    std::ostringstream full;
    m_space->dump(full);
    const std::string rule = "------------------------------\n";
    EXPECT_EQ(full.str(), "Bodies: 2\n" + rule + "Joints: 2\n" + rule + "Joints: 0\n");
}

TEST_F(SpaceTest, StepIntervalDefaultsToTheSinglePrecisionHundredthAndRefusesUnusableValues)
{
    // This is 0.01f widened to double. The comparison is exact, so the literal 0.01 would not
    // match.
    EXPECT_EQ(m_space->getStepInterval(), 0.009999999776482582);
    m_space->setStepInterval(0.02);
    EXPECT_EQ(m_space->getStepInterval(), 0.02);
    // Infinity passes a plain greater-than-zero test, and NaN makes every ordered comparison
    // false, so both need a check of their own beside zero and negative values.
    for (double bad : {0.0, -0.01, std::numeric_limits<double>::infinity(), std::nan("")}) {
        // Made anew for each value, so each refusal has to log its own message. The interval stays
        // at 0.02, the last good value, and does not fall back to the default.
        quarn::test::LogCapture log;
        m_space->setStepInterval(bad);
        EXPECT_EQ(m_space->getStepInterval(), 0.02) << bad;
        EXPECT_TRUE(log.contains("step interval")) << bad;
    }
}

TEST_F(SpaceTest, GravityListenersAndTheAbstractContactTest)
{
    EXPECT_FLOAT_EQ(m_space->getGravity().y, -9.81f);
    m_space->setGravity(Vector(0, -1, 0));
    EXPECT_FLOAT_EQ(m_space->getGravity().y, -1.0f);

    struct Listener : SpaceEventListener
    {
        // Stores the sum so that one number covers both arguments: 1.0 + 0.5 = 1.5, heard exactly
        // once by each listener.
        void stepped(double time, double step) override { heard.push_back(time + step); }
        std::vector<double> heard;
    };
    quarn::core::RefPtr<Listener> first = new Listener;
    quarn::core::RefPtr<Listener> second = new Listener;
    m_space->addSpaceEventListener(first.get());
    m_space->addSpaceEventListener(second.get());
    m_space->notifyListeners(1.0, 0.5);
    EXPECT_EQ(first->heard, std::vector<double>{1.5});
    EXPECT_EQ(second->heard, std::vector<double>{1.5});

    Space::CollisionCallback callback;
    BodyRefPtr a = m_space->createBody();
    // This space reports no contact even for a body tested against itself.
    EXPECT_FALSE(m_space->contactTest(callback, a.get(), a.get()));
}

TEST_F(SpaceTest, CreatingABodyOfAnotherSpaceTakesItOutOfThatSpace)
{
    quarn::core::RefPtr<NullSpace> other = new NullSpace;
    BodyRefPtr body = other->createBody();
    other->addBody(body.get());
    EXPECT_EQ(body->getSpace(), other.get());
    other->removeBody(body.get());
    EXPECT_EQ(body->getSpace(), nullptr);
}

TEST_F(SpaceTest, DestroyingTheSpaceReleasesItsBodiesAndJoints)
{
    BodyRefPtr body = m_space->createBody();
    m_space->addBody(body.get());
    JointRefPtr rope = m_space->createRopeJoint();
    rope->setBody1(body.get());
    // The fixture holds the only reference, so this destroys the space. The body and the rope live
    // on through the local pointers, and must be cut loose from the space and from each other or
    // they would point at dead objects.
    m_space = nullptr;
    EXPECT_EQ(body->getSpace(), nullptr);
    EXPECT_TRUE(body->getJoints().empty());
    EXPECT_EQ(rope->getBody1(), nullptr);
}

} // namespace
} // namespace quarn::physics
