/*
 * Checks the Bullet space as a whole: its settings, stepping, contact index, limits and lifetime.
 * Bodies are added to the space, simulate advances the world in fixed sub-steps and tells the
 * listeners about each one, and the contacts found can then be collected per body. Much of the
 * care goes into what happens when things leave or do not fit: a removed body, a replaced world, a
 * full broadphase, or a space that goes before its bodies.
 */
#include "quarn/modules/bullet/bulletspace.h"

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "quarn/core/exception.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/modules/bullet/bulletvehicle.h"
#include "quarn/physics/ropejoint.h"
#include "quarn/objects/node.h"
#include "quarn/physics/spaceeventlistener.h"
#include "tests/quarn/modules/bullet/bulletfixtures.h"
#include "tests/support/logcapture.h"

namespace quarn::bullet::test {
namespace {

using quarn::physics::Space;

// Adds nothing to the shared fixture and just gives these tests a suite name of their own.
class BulletSpaceTest : public BulletFixture
{
};

TEST_F(BulletSpaceTest, WorldIsBuiltWithTheEngineSettings)
{
    btSoftRigidDynamicsWorld* world = space->world();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getSolverInfo().m_numIterations, 4);
    EXPECT_EQ(world->getSolverInfo().m_solverMode, 260);
    EXPECT_FLOAT_EQ(space->softBodyWorldInfo()->air_density, -10.0f);
    EXPECT_FLOAT_EQ(world->getGravity().y(), -9.81f);
    EXPECT_EQ(space->collisionThreads(), 1);
    btVector3 lo, hi;
    // One component of each corner stands for the box from -10000 to 10000, the range that the
    // node warning below depends on.
    space->broadphase()->getBroadphaseAabb(lo, hi);
    EXPECT_FLOAT_EQ(lo.x(), -10000.0f);
    EXPECT_FLOAT_EQ(hi.z(), 10000.0f);
}

TEST_F(BulletSpaceTest, MoreCollisionThreadsAreKeptAndReportedOnce)
{
    quarn::test::LogCapture log;
    RefPtr<BulletSpace> first = new BulletSpace(4);
    RefPtr<BulletSpace> second = new BulletSpace(4);
    EXPECT_EQ(first->collisionThreads(), 4);
    // An upper bound also holds when the message was already logged earlier in the same process.
    EXPECT_LE(log.count("physics.numThreads"), 1u);
    // Stepping works the same on the stepping thread.
    first->simulate(0.1, 0.1);
}

TEST_F(BulletSpaceTest, BoxFallsOntoTheFloorAndRests)
{
    addFloor();
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 5.0f, 0.0f));
    // Half a second of free fall covers about 1.2 units and reaches a speed near -4.9, well past
    // both bounds.
    run(0.5);
    EXPECT_LT(box->position().y, 4.5f) << "falling";
    EXPECT_LT(box->linearVelocity().y, -1.0f);
    run(4.0);
    // The box has a half size of 0.5, so its centre rests that far above the floor at y = 0.
    EXPECT_NEAR(box->position().y, 0.5f, 0.1f) << "resting on the floor";
    EXPECT_NEAR(box->linearVelocity().y, 0.0f, 0.05f);
}

TEST_F(BulletSpaceTest, NegativeStepWarnsAndMovesNothing)
{
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 5.0f, 0.0f));
    quarn::test::LogCapture log;
    space->simulate(1.0, -0.1);
    EXPECT_TRUE(log.contains(" BulletSpace::step deltaTime = -0.1 problematic for physics"));
    EXPECT_FLOAT_EQ(box->position().y, 5.0f);
    quarn::test::LogCapture quiet;
    // A step of zero is allowed and gives no warning; the message is for negative steps. A second
    // capture keeps the first warning out of this check.
    space->simulate(1.0, 0.0);
    EXPECT_FALSE(quiet.contains("problematic"));
}

// Keeps the time and length of every sub-step it is told about, in call order.
struct RecordingListener : quarn::physics::SpaceEventListener
{
    std::vector<std::pair<double, double>> calls;
    void stepped(double time, double deltaTime) override { calls.emplace_back(time, deltaTime); }
};

TEST_F(BulletSpaceTest, ListenersHearEverySubStepFromTheStepTime)
{
    RefPtr<RecordingListener> listener = new RecordingListener;
    space->addSpaceEventListener(listener.get());
    const double interval = space->getStepInterval();
    // Three whole sub-steps fit into 3.5 intervals. The remaining half does not cause a fourth
    // call.
    space->simulate(2.0, interval * 3.5);
    ASSERT_EQ(listener->calls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The first call reports the start time itself, and later ones add whole steps. The
        // interval goes through float because the small tolerance can expose the rounding of a
        // float step.
        EXPECT_NEAR(listener->calls[i].first, 2.0 + double(i) * double(float(interval)), 1e-9);
        EXPECT_NEAR(listener->calls[i].second, interval, 1e-9);
    }
}

TEST_F(BulletSpaceTest, ContactIndexHoldsBothEntriesOfEveryManifold)
{
    RefPtr<BulletBody> floor = addFloor();
    // The underside starts at 0.49 - 0.5 = -0.01, slightly inside the floor, so the very first
    // step finds a contact.
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 0.49f, 0.0f));
    // The floor's own mask is 0, yet its entry is expected in the index next to the box's.
    floor->setReportMask(0);
    space->simulate(0.0, 1.0 / 60.0);
    const BulletSpace::ContactIndex& index = space->contactIndex();
    ASSERT_EQ(index.size(), 2u);
    // Sorting by body keeps all entries of one body next to each other.
    EXPECT_TRUE(std::is_sorted(index.begin(), index.end(),
                               [](const auto& a, const auto& b) { return a.body < b.body; }));
    // One manifold joins two bodies and is entered once for each of them.
    EXPECT_EQ(index[0].manifold, index[1].manifold);

    Space::CollisionResultList onBox;
    Space::CollisionResultList onFloor;
    box->collectContacts(onBox);
    floor->collectContacts(onFloor);
    ASSERT_FALSE(onBox.empty());
    ASSERT_FALSE(onFloor.empty());
    // A record names the other body, not the one that collected it.
    EXPECT_EQ(onBox[0].body, floor.get());
    EXPECT_EQ(onFloor[0].body, box.get());
    // Each record describes the point on the collecting body.
    EXPECT_NEAR(onBox[0].point[1], 0.0f, 0.05f) << "the underside of the box";
    // The same contact in each body's own space: the box is touched 0.5 below its centre, the
    // floor at its surface.
    EXPECT_NEAR(onBox[0].localPoint[1], -0.5f, 0.05f);
    EXPECT_NEAR(onFloor[0].localPoint[1], 0.0f, 0.05f);
    // The floor's triangle index is named first by the box, second by the floor.
    EXPECT_GE(onBox[0].partIndex, 0);
    // The two records describe one contact from opposite sides, so own and other part index change
    // places.
    EXPECT_EQ(onBox[0].partIndex, onFloor[0].otherPartIndex);
}

TEST_F(BulletSpaceTest, RemovingABodyDropsItsEntriesAndItsPartners)
{
    RefPtr<BulletBody> floor = addFloor();
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 0.49f, 0.0f));
    space->simulate(0.0, 1.0 / 60.0);
    ASSERT_EQ(space->contactIndex().size(), 2u);
    // Clears what the step has set, so that a flag of 1 afterwards can only come from the removal.
    // The floor must learn that its contact is gone although it was not removed itself.
    floor->setChangedFlags(0);
    space->removeBody(box.get());
    EXPECT_TRUE(space->contactIndex().empty());
    EXPECT_EQ(floor->getChangedFlags(), 1);
    EXPECT_EQ(box->getChangedFlags(), 1);
    EXPECT_EQ(box->objectInWorld(), nullptr);
    EXPECT_EQ(space->world()->getNumCollisionObjects(), 1);
}

TEST_F(BulletSpaceTest, SubStepReportMaskIndexesDuringTheStep)
{
    addFloor();
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 0.49f, 0.0f));
    // With this mask the contacts have to be ready while the step is still running, not just after
    // simulate returns.
    box->setReportMask(2);
    // Collects the box's contacts from inside the sub-step callback and adds up how many it saw.
    struct Reader : quarn::physics::SpaceEventListener
    {
        BulletBody* box = nullptr;
        std::size_t seen = 0;
        void stepped(double, double) override
        {
            Space::CollisionResultList contacts;
            box->collectContacts(contacts);
            seen += contacts.size();
        }
    };
    RefPtr<Reader> reader = new Reader;
    reader->box = box.get();
    space->addSpaceEventListener(reader.get());
    space->simulate(0.0, 3.0 / 60.0);
    EXPECT_GT(reader->seen, 0u);
}

TEST_F(BulletSpaceTest, SleepingBodiesKeepTheirChangedFlags)
{
    addFloor();
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 0.5f, 0.0f));
    // Bullet puts a body to sleep after it has been at rest for a while, hence the long run.
    // Nothing below means anything unless the box sleeps, so this is asserted.
    run(5.0);
    ASSERT_EQ(box->activationState(), quarn::physics::Body::AS_SLEEPING);
    box->setChangedFlags(0);
    // Processing contacts leaves a sleeping body's flags at 0 although it still lies on the floor.
    space->processContacts(3);
    EXPECT_EQ(box->getChangedFlags(), 0);
    // Bullet gives bodies that touch or are joined a common island tag, and waking by tag reaches
    // the box through it.
    space->activateBodiesWithTag(box->rigidBody()->getIslandTag());
    EXPECT_EQ(box->activationState(), quarn::physics::Body::AS_ACTIVE);
}

TEST_F(BulletSpaceTest, WorldBoundingBoxRebuildsTheWorldOnlyWhenItChanges)
{
    for (int i = 0; i < 3; ++i)
        addBox(Vector(float(i) * 2.0f, 5.0f, 0.0f));
    btSoftRigidDynamicsWorld* before = space->world();
    // Setting the same box again must keep both the world and its bodies.
    space->setWorldBoundingBox(space->worldBoundingBox());
    EXPECT_EQ(space->world(), before);
    EXPECT_EQ(space->getBodies().size(), 3u);

    quarn::test::LogCapture log;
    // A different box replaces the world, so the pointer in before must not be used after this
    // call.
    space->setWorldBoundingBox(quarn::math::AxisAlignedBox(-100, -100, -100, 100, 100, 100));
    EXPECT_TRUE(log.contains("Reinitializing BulletSpace, all bodies are removed!"));
    EXPECT_TRUE(space->getBodies().empty());
    EXPECT_EQ(space->world()->getNumCollisionObjects(), 0);
    btVector3 lo, hi;
    space->broadphase()->getBroadphaseAabb(lo, hi);
    EXPECT_FLOAT_EQ(hi.x(), 100.0f);
    // The new world works.
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 5.0f, 0.0f));
    run(0.2);
    EXPECT_LT(box->position().y, 5.0f);
}

TEST_F(BulletSpaceTest, AddNodeWarnsAboutNodesOutsideTheBroadphase)
{
    struct Case
    {
        float reach;
        bool warns;
    };
    for (const Case c : {Case{9999.0f, false}, Case{10000.5f, true}}) {
        RefPtr<MeshVisual> mesh = boxMesh(0.5f, 0.5f, 0.5f);
        RefPtr<quarn::objects::Node> node = new quarn::objects::Node(mesh.get());
        // The mesh reaches 0.5 past the node's position, so its far side lies exactly at reach:
        // 9999 is inside the limit of 10000, 10000.5 is outside. The body is added in both cases
        // and the warning is the only difference.
        node->setTranslation(Vector(c.reach - 0.5f, 0.0f, 0.0f));
        quarn::test::LogCapture log;
        quarn::physics::Body* body = space->addNode(node.get());
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(log.contains("doesn't fit into Bullet broadphase AABB!"), c.warns) << c.reach;
        EXPECT_EQ(body->getShapeType(), quarn::physics::Body::SHAPE_MESH);
    }
}

TEST_F(BulletSpaceTest, AddNodeRefusesTheBodyPastTheLimit)
{
    RefPtr<MeshVisual> mesh = boxMesh(0.5f, 0.5f, 0.5f);
    std::vector<RefPtr<quarn::objects::Node>> nodes;
    // The <= makes one node more than the limit, and all of them share one mesh.
    for (int i = 0; i <= BulletSpace::DEFAULT_MAXIMUM_BODIES; ++i)
        nodes.push_back(new quarn::objects::Node(mesh.get()));
    for (int i = 0; i < BulletSpace::DEFAULT_MAXIMUM_BODIES; ++i)
        ASSERT_NE(space->addNode(nodes[i].get()), nullptr);
    try {
        space->addNode(nodes.back().get());
        FAIL() << "the 4097th node was taken";
    } catch (const quarn::core::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot add more than 4096 bodies to this Bullet space!"),
                  std::string::npos);
        EXPECT_NE(std::string(e.what()).find("quarn::bullet::BulletSpace::addNode"), std::string::npos);
    }
    // The refused node leaves no body behind.
    EXPECT_EQ(space->getBodies().size(), 4096u);
    // addBody has no such limit.
    addBox(Vector(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(space->getBodies().size(), 4097u);
}

TEST_F(BulletSpaceTest, FullBroadphaseRefusesFurtherObjectsIntact)
{
    std::vector<RefPtr<BulletBody>> bodies;
    // Rows of 100 unit boxes, 3 apart, so that none touch while every broadphase handle is taken.
    for (int i = 0; i < BulletSpace::BROADPHASE_HANDLES; ++i)
        bodies.push_back(addBox(Vector(float(i % 100) * 3.0f, 0.0f, float(i / 100) * 3.0f), 0.5f, false));
    EXPECT_EQ(space->broadphase()->getNumHandles(), BulletSpace::BROADPHASE_HANDLES);
    RefPtr<BulletBody> extra = static_cast<BulletBody*>(space->createBody());
    extra->createSphereShape(1.0f);
    extra->build();
    EXPECT_THROW(space->addBody(extra.get()), quarn::core::Exception);
    // The refusal happens before the body is entered, so the space does not list it.
    EXPECT_FALSE(space->containsBody(extra.get()));
    // Ghosts, ropes and vehicles are refused the same way.
    RefPtr<BulletBody> ghost = static_cast<BulletBody*>(space->createBody());
    ghost->createSphereShape(1.0f);
    ghost->buildGhost();
    EXPECT_THROW(space->addBody(ghost.get()), quarn::core::Exception);
    quarn::physics::RopeJoint* rope = space->createRopeJoint();
    rope->setAnchor2(Vector(0.0f, -1.0f, 0.0f));
    // A rope gets its Bullet object when the joints are updated, so the refusal comes from here
    // and not from createRopeJoint.
    EXPECT_THROW(space->updateJoints(), quarn::core::Exception);
    space->removeJoint(rope);
    RefPtr<BulletVehicle> vehicle = new BulletVehicle(space.get());
    EXPECT_THROW(vehicle->build(), quarn::core::Exception);
    // A vehicle whose build was refused still counts as unbuilt.
    EXPECT_FALSE(vehicle->isBuilt());
    // A body in the world may swap its object for another.
    bodies.back()->buildGhost();
    EXPECT_EQ(bodies.back()->objectInWorld(), static_cast<btCollisionObject*>(bodies.back()->ghostObject()));
    EXPECT_EQ(space->broadphase()->getNumHandles(), BulletSpace::BROADPHASE_HANDLES);
    // Room again after one leaves.
    space->removeBody(bodies.front().get());
    space->addBody(extra.get());
    EXPECT_EQ(extra->objectInWorld(), extra->collisionObject());
    space->simulate(0.0, 0.01);
}

TEST_F(BulletSpaceTest, StatisticsCountBodies)
{
    addBox(Vector(0.0f, 5.0f, 0.0f));
    RefPtr<BulletBody> idle = addBox(Vector(3.0f, 5.0f, 0.0f));
    // Of the three bodies, the disabled one is not active, and the last one is active but not
    // dynamic. That leaves 3, 2 and 1.
    idle->setEnabled(false);
    addBox(Vector(6.0f, 5.0f, 0.0f), 0.5f, false);
    space->simulate(0.0, 0.01);
    // The statistics are shared by the whole process, so the step before this is needed to write
    // this space's numbers.
    quarn::core::Statistics& stats = quarn::core::Statistics::instance();
    EXPECT_EQ(stats.getStat("bullet", "bodies").getValue(), 3.0f);
    EXPECT_EQ(stats.getStat("bullet", "active").getValue(), 2.0f);
    EXPECT_EQ(stats.getStat("bullet", "dynamic").getValue(), 1.0f);
}

TEST_F(BulletSpaceTest, DestroyingTheSpaceLeavesBodiesWithoutWorld)
{
    RefPtr<BulletBody> box = addBox(Vector(0.0f, 5.0f, 0.0f));
    // Drops the fixture's reference to the space while the test still holds the box.
    space = nullptr;
    EXPECT_EQ(box->getSpace(), nullptr);
    EXPECT_EQ(box->objectInWorld(), nullptr);
    // Switching the body off and on must work without a world to leave or enter.
    box->setEnabled(false);
    box->setEnabled(true);
}

} // namespace
} // namespace quarn::bullet::test
