// The navigation entity: which level pieces its box takes, when the mesh is
// built, and the waypoint and particle-system entities beside it.

#include <gtest/gtest.h>

#include "apps/pebblewick/model/navigation.h"
#include "apps/pebblewick/model/particlesystem.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/waypoint.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::math::AxisAlignedBox;

TEST(NavigationBoxTest, TakesPiecesInsideOrOverlappingButNotOnlyTouching)
{
    const Vector low(0, 0, 0), high(10, 4, 10);
    // A piece is taken if it lies within the box, give or take a small tolerance, or if the two
    // overlap with real depth on every axis. The flat floor at y 0 has no depth there, so it gets
    // in by lying within; at -0.002 it fails both ways. The piece starting at x 10 shares just a
    // face, so it neither lies within nor overlaps.
    const struct
    {
        const char* what;
        Vector a, b;
        bool accepted;
    } cases[] = {
        {"inside", {1, 1, 1}, {2, 2, 2}, true},
        {"straddling the border", {9, 1, 9}, {12, 2, 12}, true},
        {"touching a face from outside", {10, 1, 1}, {12, 2, 2}, false},
        {"flat on the floor face, within the tolerance", {1, 0, 1}, {9, 0, 9}, true},
        {"flat just beyond the tolerance", {1, -0.002f, 1}, {9, -0.002f, 9}, false},
        {"a corner 0.0005 outside", {1, 1, 1}, {10.0005f, 2, 2}, true},
        {"outside", {20, 1, 1}, {21, 2, 2}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Navigation::accepts(low, high, c.a, c.b), c.accepted) << c.what;
    // A box never set: only what strictly holds the origin.
    const Vector origin;
    // With both corners at the origin nothing of any size lies within the box, so a piece must
    // reach past 0 on both sides of every axis. The second piece starts at x 0 and fails on that
    // axis alone.
    EXPECT_TRUE(Navigation::accepts(origin, origin, Vector(-1, -1, -1), Vector(1, 1, 1)));
    EXPECT_FALSE(Navigation::accepts(origin, origin, Vector(0, -1, -1), Vector(1, 1, 1)));
}

class NavigationTest : public WorldFixture
{
protected:
    // A flat piece of level, 2 * half wide, centred at the point.
    RefPtr<Statical> addGround(const Vector& at, float half, const char* name)
    {
        RefPtr<Statical> ground = new Statical;
        quarn::objects::NodeRefPtr node = new quarn::objects::Node(quarn::bullet::test::floorMesh(half, 4).get());
        node->setName(name);
        node->setTranslation(at);
        ground->setNode(node.get());
        world->addEntity(ground.get());
        return ground;
    }

    RefPtr<Navigation> addNavigation(const AxisAlignedBox& box)
    {
        RefPtr<Navigation> navigation = new Navigation;
        navigation->setAabox(box);
        EXPECT_TRUE(world->addEntity(navigation.get()));
        return navigation;
    }

    void restore()
    {
        // Restoring the backup just made leaves the level as it was, so what changes afterwards
        // comes from the restore being heard.
        world->restore(world->backup());
    }
};

TEST_F(NavigationTest, TheFirstRestoreBuildsTheMeshOnceFromPiecesTheBoxTakes)
{
    // This ground reaches from -8 to 8 and sticks out of the box's -5 to 5, while the next covers
    // x 32 to 48 and stays clear of it.
    addGround(Vector(0, 0, 0), 8.0f, "straddling");
    addGround(Vector(40, 0, 0), 8.0f, "far away");
    RefPtr<Navigation> navigation = addNavigation(AxisAlignedBox(-5, -2, -5, 5, 2, 5));
    EXPECT_EQ(navigation->peekNavMesh(), nullptr) << "nothing is built on entering the world";

    restore();
    // peekNavMesh returns what is there without building, which lets the test tell that the
    // restore did the work; getNavMesh would build on demand.
    quarn::navigation::NavMesh* mesh = navigation->peekNavMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->nodes.empty());
    EXPECT_TRUE(mesh->isOnMap(Vector(0, 0, 0)));
    EXPECT_FALSE(mesh->isOnMap(Vector(40, 0, 0))) << "the far piece is not taken";
    // The mesh takes its bounds from the box that was set, not from the ground, which would give
    // -8 and 8.
    EXPECT_FLOAT_EQ(mesh->minimum.x, -5.0f);
    EXPECT_FLOAT_EQ(mesh->maximum.z, 5.0f);
    // Its debug visual hangs in the stage.
    ASSERT_NE(navigation->getNode(), nullptr);
    EXPECT_NE(navigation->getNode()->getVisual(), nullptr);
    EXPECT_EQ(navigation->getNode()->getParent(), &stage.root());

    restore();
    // Comparing the pointers shows that the mesh was kept; a rebuilt one could have equal contents
    // at another address.
    EXPECT_EQ(navigation->peekNavMesh(), mesh) << "a second restore keeps the mesh";
    EXPECT_EQ(navigation->getNavMesh(), mesh);
}

TEST_F(NavigationTest, AFreshLevelBuildsTheMeshWhenACreatureFirstAsks)
{
    addGround(Vector(0, 0, 0), 8.0f, "ground");
    RefPtr<Navigation> navigation = addNavigation(AxisAlignedBox(-5, -2, -5, 5, 2, 5));
    // Asking is enough to build the mesh, so a creature does not depend on a restore having
    // happened first.
    quarn::navigation::NavMesh* mesh = navigation->getNavMesh();
    ASSERT_NE(mesh, nullptr) << "no restore has come, yet the creatures get a mesh";
    EXPECT_TRUE(mesh->isOnMap(Vector(1, 0, 1)));
    restore();
    EXPECT_EQ(navigation->getNavMesh(), mesh) << "the later restore keeps it";

    RefPtr<Navigation> outside = new Navigation;
    EXPECT_EQ(outside->getNavMesh(), nullptr) << "outside a world there is nothing to build from";
}

TEST_F(NavigationTest, APieceOnlyTouchingTheBoxIsLeftOut)
{
    addGround(Vector(0, 0, 0), 8.0f, "touching");
    // The box begins at x 8, just where the ground ends, so they share an edge and no area.
    RefPtr<Navigation> navigation = addNavigation(AxisAlignedBox(8, -2, -5, 20, 2, 5));
    ASSERT_NE(navigation->getNavMesh(), nullptr);
    // Finding no pieces is not a failure: the mesh exists and has no nodes, so callers must be
    // ready for an empty one as well as for null.
    EXPECT_TRUE(navigation->getNavMesh()->nodes.empty());
}

TEST_F(NavigationTest, ABoxNeverSetTakesTheBoundsOfWhatHoldsTheOrigin)
{
    addGround(Vector(0, 0, 0), 8.0f, "flat at the origin");
    RefPtr<Statical> block = new Statical;
    // Centred at x 2 and reaching 3 each way, the block spans x -1 to 5 and y -3 to 3, so it has
    // the origin strictly inside. Those are the bounds expected below; had the ground been taken
    // too, the minimum would be -8.
    block->setNode(boxNode(Vector(2, 0, 0), 3.0f, "block").get());
    world->addEntity(block.get());
    RefPtr<Navigation> navigation = addNavigation(AxisAlignedBox());
    quarn::navigation::NavMesh* mesh = navigation->getNavMesh();
    ASSERT_NE(mesh, nullptr);
    // The flat ground's box only touches the origin; the block holds it.
    EXPECT_FLOAT_EQ(mesh->minimum.x, -1.0f);
    EXPECT_FLOAT_EQ(mesh->maximum.x, 5.0f);
    EXPECT_FLOAT_EQ(mesh->maximum.y, 3.0f);
}

TEST_F(NavigationTest, AFailedBuildIsLoggedAndLeavesAnEmptyMeshForGood)
{
    // The ground lies well inside the box, so the build has a piece to work on and fails over the
    // grid's size, not for want of input.
    addGround(Vector(0, 0, 0), 8.0f, "ground");
    // Far more cells than a navigation grid may have.
    RefPtr<Navigation> navigation = addNavigation(AxisAlignedBox(-1e5f, -2, -1e5f, 1e5f, 2, 1e5f));
    quarn::test::LogCapture log;
    restore();
    EXPECT_TRUE(log.contains("Navigation grid too large.")) << log.text();
    quarn::navigation::NavMesh* mesh = navigation->getNavMesh();
    // The failure leaves an empty mesh in place of null. That is what stops later restores and
    // requests from trying again, as the pointer check at the end shows.
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->nodes.empty());
    restore();
    EXPECT_EQ(navigation->getNavMesh(), mesh) << "not tried again every restore";
}

TEST_F(NavigationTest, RemovedNavigationNoLongerHearsRestores)
{
    RefPtr<Navigation> navigation = addNavigation(AxisAlignedBox(-5, -2, -5, 5, 2, 5));
    // The test's own reference keeps the entity alive after this, so it can still be asked for its
    // mesh once the restore has gone by.
    world->removeEntity(navigation.get());
    restore();
    EXPECT_EQ(navigation->peekNavMesh(), nullptr);
    // An empty list shows that the navigation signed itself off on leaving; a pointer left behind
    // would be called at the next restore.
    EXPECT_TRUE(world->getListeners().empty());
}

TEST_F(NavigationTest, AClonedWaypointIsAWaypointWithItsScriptHandlers)
{
    RefPtr<Waypoint> waypoint = new Waypoint;
    waypoint->setIdString("w1");
    RefPtr<Entity> copy = waypoint->clone();
    // The cast checks the clone's real type, and the static casts below rely on it having passed.
    ASSERT_NE(Entity::entityCast<Waypoint>(copy.get()), nullptr);
    EXPECT_EQ(static_cast<Waypoint*>(copy.get())->getIdString(), "w1");
    ASSERT_TRUE(world->addEntity(copy.get()));
    // The script handlers are looked for once the copy is in the world, so a clone has to end up
    // with both just as a waypoint made directly does.
    EXPECT_NE(static_cast<Waypoint*>(copy.get())->getEnterHandler(), nullptr);
    EXPECT_NE(static_cast<Waypoint*>(copy.get())->getLeaveHandler(), nullptr);
}

TEST_F(NavigationTest, AParticleEntityWithoutItsScriptGetsASystemButNoNode)
{
    quarn::test::LogCapture log;
    RefPtr<ParticleSystem> effect = new ParticleSystem;
    effect->setInitScript("scripts.particles.none");
    ASSERT_TRUE(world->addEntity(effect.get()));
    // The system exists even though its script was not found, so code using this entity must
    // expect a system together with a null node.
    EXPECT_NE(effect->getParticleSystem(), nullptr);
    EXPECT_EQ(effect->getNode(), nullptr);
    EXPECT_TRUE(log.contains("scripts.particles.none")) << log.text();
    RefPtr<Entity> copy = effect->clone();
    // Cloning shares the particle system and does not make a second one, so a change made through
    // either entity is seen by both.
    EXPECT_EQ(static_cast<ParticleSystem*>(copy.get())->getParticleSystem(), effect->getParticleSystem());
    // Leaving the world must also work for an entity that has no node to take out of the scene.
    world->removeEntity(effect.get());
}

} // namespace
} // namespace quarn::pebblewick::test
