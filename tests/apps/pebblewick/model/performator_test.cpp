/*
 * Runs the performator against a real physics world in three areas: thinning out crowded islands,
 * waking an island when one of its crystals is destroyed, and breaking crystals into fragments.
 * The island tests first step the world so that bodies have tags, then act and look at who is
 * still in the world. The fragment tests compare the pieces' count, volume, mass and velocity with
 * the crystal they came from. A crystal has left the world when getWorldModel() is null, which the
 * tests can still ask because they hold their own references.
 */
#include <cmath>
#include <limits>

#include "apps/pebblewick/model/fragmentedcrystal.h"
#include "apps/pebblewick/model/nodevolume.h"
#include "apps/pebblewick/model/performator.h"
#include "apps/pebblewick/scenario/recordedcalls.h"
#include "quarn/physics/balljoint.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::physics::Body;

class PerformatorTest : public CrystalFixture
{
protected:
    Performator& performator() { return world->getPerformator(); }
    std::size_t fragments() { return world->getEntitiesOfType(FragmentedCrystal::IDENTIFIER).size(); }
    // Makes a crystal from a given mesh, for shapes other than the fixture's boxes. The returned
    // reference keeps the rock usable after the world has dropped it.
    RefPtr<Crystal> addRock(quarn::objects::Visual* visual, const Vector& at, float mass)
    {
        RefPtr<Crystal> rock = new Crystal;
        quarn::objects::NodeRefPtr node = new quarn::objects::Node(visual);
        node->setTranslation(at);
        rock->setNode(node.get());
        rock->setMass(mass);
        world->addEntity(rock.get());
        return rock;
    }
};

TEST_F(PerformatorTest, ACrowdedIslandLosesItsLightestAndEveryBucketEmpties)
{
    addFloor();
    // The masses (i * 5) % 12 + 1 run 1, 6, 11, 4, 9, 2 and so on. As 5 and 12 share no factor,
    // each mass from 1 to 12 occurs once, and the light stones lie scattered, so removal by mass
    // can't be mistaken for removal by position.
    std::vector<RefPtr<Crystal>> stones;
    // Twelve touching stones in a row: one island.
    for (int i = 0; i < 12; ++i)
        stones.push_back(addCrystal(Vector(float(i) * 0.98f, 0.5f, 0.0f), float((i * 5) % 12 + 1)));
    // At 0.5 it is lighter than each stone in the row, and at x = -30 it lies well clear of them,
    // as they span 0 to 10.78.
    RefPtr<Crystal> spared = addCrystal(Vector(-30.0f, 0.5f, 0.0f), 0.5f, Entity::BO_DYNAMIC, 0.5f, "spared");
    spared->setPerformatable(false);
    // Tags come from the simulation, so the world must step before they are read. The rest of the
    // test depends on all twelve stones sharing one.
    step(5);
    const int island = Performator::islandTag(stones[0]->getBody());
    for (const auto& stone : stones)
        ASSERT_EQ(Performator::islandTag(stone->getBody()), island);

    performator().setMaxIslandSize(8);
    performator().setActive(true);
    step(1);
    // Twelve stones against a limit of 8 is four too many, so masses 1 to 4 go within the single
    // step and 5 to 12 stay.
    for (const auto& stone : stones)
        EXPECT_EQ(stone->getWorldModel() != nullptr, stone->getMass() > 4.0f) << "mass " << stone->getMass();
    EXPECT_NE(spared->getWorldModel(), nullptr) << "not performatable";
    for (const auto& bucket : performator().getIslandBuckets())
        EXPECT_TRUE(bucket.empty());

    // An island within the limit leaves its bucket empty too, so no stone
    // removed later lingers there.
    performator().setMaxIslandSize(100);
    step(1);
    for (const auto& bucket : performator().getIslandBuckets())
        EXPECT_TRUE(bucket.empty());
}

TEST_F(PerformatorTest, DestroyingWakesItsWholeIslandIslandZeroToo)
{
    // Bullet names an island after the root of its union of objects: a
    // joint from the second stone to the first makes the first, object 0,
    // the root, so both lie in island 0.
    RefPtr<Crystal> first = addCrystal(Vector(0.0f, 0.5f, 0.0f), 1.0f, Entity::BO_DYNAMIC, 0.5f, "first");
    RefPtr<Crystal> second = addCrystal(Vector(3.0f, 0.5f, 0.0f), 1.0f, Entity::BO_DYNAMIC, 0.5f, "second");
    // The joint is built by hand, so it exists before the first step; clearing the dirty flag
    // marks that work as done. The order of the bodies matters, since it decides which stone
    // becomes the root.
    quarn::physics::Joint* joint = stage.space().createBallJoint();
    joint->setBody1(second->getBody());
    joint->setBody2(first->getBody());
    joint->buildImpl();
    joint->setDirty(false);
    // The floor is added after the stones so that the first stone stays object 0.
    addFloor();
    // The stones need time to fall asleep. Without the sleeping state asserted next, finding the
    // first one active later would prove nothing.
    step(240);
    ASSERT_EQ(first->getBody()->activationState(), Body::AS_SLEEPING);
    ASSERT_EQ(Performator::islandTag(first->getBody()), 0);
    ASSERT_EQ(Performator::islandTag(second->getBody()), 0);
    quarn::test::LogCapture log;
    performator().destroyCrystal(second.get());
    EXPECT_EQ(second->getWorldModel(), nullptr);
    // The first stone lies outside the second's bounding sphere: only the
    // island wakes it.
    EXPECT_EQ(first->getBody()->activationState(), Body::AS_ACTIVE);
    // The deletion asks for its bursts (the test level has no particle scripts).
    EXPECT_TRUE(log.contains("scripts.particles.deletecrystalstone")) << log.text();
}

TEST(PerformatorLevelsTest, VolumesGiveTwoToFourHalvings)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The bounds 100 and 200 belong to the higher step: 99.9 gives 2 but 100 gives 3, and 199
    // gives 3 but 200 gives 4. Huge and infinite volumes stay at 4, and NaN falls to the lowest
    // count.
    const struct {
        float volume;
        int levels;
    } cases[] = {{0.0f, 2}, {50.0f, 2}, {99.9f, 2}, {100.0f, 3}, {199.0f, 3}, {200.0f, 4}, {1e30f, 4}, {inf, 4},
                 {std::nanf(""), 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Performator::fragmentationLevels(c.volume), c.levels) << c.volume;
}

TEST_F(PerformatorTest, RocksBreakIntoPiecesOfTheirVolumeThatFallAndGo)
{
    performator().setMaxFramentationOperations(1000);
    // Each level halves all the pieces, so the count is two to the power of the levels: volume 50
    // has 2 levels and gives 4 pieces, 150 has 3 and gives 8, 250 has 4 and gives 16.
    const struct {
        float volume;
        std::size_t pieces;
    } cases[] = {{50.0f, 4}, {150.0f, 8}, {250.0f, 16}};
    for (const auto& c : cases) {
        // A cube with half side h has volume 8h³, so h is the cube root of volume / 8: for 50 that
        // is about 1.84.
        const float half = std::cbrt(c.volume / 8.0f);
        RefPtr<Crystal> rock = addCrystal(Vector(0.0f, 20.0f, 0.0f), 40.0f, Entity::BO_DYNAMIC, half);
        step(2);
        // Read before the delete effect, which takes the rock out of the world.
        const Vector velocity = rock->getBody()->linearVelocity();
        rock->createDeleteEffect();
        EXPECT_EQ(rock->getWorldModel(), nullptr);
        const auto& pieces = world->getEntitiesOfType(FragmentedCrystal::IDENTIFIER);
        ASSERT_EQ(pieces.size(), c.pieces) << c.volume;
        float volume = 0.0f, mass = 0.0f;
        for (Entity* entity : pieces) {
            // The cast holds because the list was asked for by this type's identifier.
            auto* piece = static_cast<FragmentedCrystal*>(entity);
            volume += maya::nodeVolume(piece->getNode());
            mass += piece->getMass();
            EXPECT_FALSE(piece->isPerformatable());
            EXPECT_EQ(piece->getCantCutText(), " ");
            EXPECT_EQ(piece->getBody(), nullptr);
            EXPECT_TRUE(std::isfinite(piece->getAngularVelocity().length()));
            // Thrown up from the rock's own fall.
            EXPECT_GT(piece->getVelocity().y, velocity.y);
        }
        EXPECT_NEAR(volume, c.volume, c.volume * 1e-3f);
        EXPECT_NEAR(mass, 40.0f, 1e-3f);
        // The division is cut to a whole number of steps, so two more carry the world past three
        // seconds. The pieces must be gone before the next rock, or they would be counted with its
        // own.
        step(int(3.0 / STEP) + 2);
        EXPECT_EQ(fragments(), 0u) << "gone after three seconds";
    }
}

TEST_F(PerformatorTest, FragmentLimitAndFrozenVelocities)
{
    // The first crystal's four pieces use up this limit, which leaves none for the second.
    performator().setMaxFramentationOperations(4);
    RefPtr<Crystal> first = addCrystal(Vector(0.0f, 20.0f, 0.0f), 1.0f);
    RefPtr<Crystal> second = addCrystal(Vector(5.0f, 20.0f, 0.0f), 1.0f);
    step(10);
    first->freezeMotion();
    step(3);
    const float stored = first->getStoredLinearVelocity().y;
    first->createDeleteEffect();
    ASSERT_EQ(fragments(), 4u);
    for (Entity* entity : world->getEntitiesOfType(FragmentedCrystal::IDENTIFIER)) {
        auto* piece = static_cast<FragmentedCrystal*>(entity);
        Vector center;
        const float r = piece->getNode()->getBoundingSphere(center);
        // A piece starts with the crystal's stored velocity plus its own bounding radius upwards:
        // a stored -1.5 and a radius of 0.5 would give -1.0.
        EXPECT_NEAR(piece->getVelocity().y, stored + r, 1e-3f) << "the held motion, not the hold's zero";
    }
    second->createDeleteEffect();
    EXPECT_EQ(fragments(), 4u) << "the limit is reached: no more pieces";
    EXPECT_EQ(second->getWorldModel(), nullptr);
}

TEST_F(PerformatorTest, MeshesWithoutVolumeAreNotFragmented)
{
    performator().setMaxFramentationOperations(100);
    const float nan = std::nanf("");
    // Two triangles in the plane y = 0 enclose no volume.
    RefPtr<quarn::bullet::test::MeshVisual> flat =
        new quarn::bullet::test::MeshVisual({0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1}, {0, 1, 2, 0, 2, 3});
    // A closed tetrahedron whose fourth corner has NaN for x, so its volume is not a number
    // either.
    RefPtr<quarn::bullet::test::MeshVisual> broken =
        new quarn::bullet::test::MeshVisual({0, 0, 0, 1, 0, 0, 0, 1, 0, nan, 0, 1}, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
    for (quarn::objects::Visual* visual : {static_cast<quarn::objects::Visual*>(flat.get()),
                                            static_cast<quarn::objects::Visual*>(broken.get())}) {
        visual->updateMeshIfDirty();
        RefPtr<Crystal> rock = addRock(visual, Vector(0.0f, 5.0f, 0.0f), 3.0f);
        EXPECT_FALSE(performator().fragment(rock.get()));
        // Removal must not depend on fragment() having made pieces.
        rock->createDeleteEffect();
        EXPECT_EQ(fragments(), 0u);
        EXPECT_EQ(rock->getWorldModel(), nullptr) << "still removed";
    }
}

TEST_F(PerformatorTest, RandomPlanesThroughClosedRocksGiveWatertightFinitePieces)
{
    performator().setMaxFramentationOperations(1000);
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        // A fixed seed makes the cuts repeatable, so a failure can be run again from the seed in
        // its message.
        seedGameGenerators(seed);
        RefPtr<quarn::bullet::test::MeshVisual> visual = rockMesh(24, 12, 4.0f, seed);
        const float total = volumeOf(*visual);
        RefPtr<Crystal> rock = addRock(visual.get(), Vector(0.0f, 0.0f, 0.0f), 10.0f);
        ASSERT_TRUE(performator().fragment(rock.get()));
        float sum = 0.0f;
        for (Entity* entity : world->getEntitiesOfType(FragmentedCrystal::IDENTIFIER)) {
            quarn::objects::Visual& piece = *entity->getNode()->getVisual();
            const float volume = volumeOf(piece);
            EXPECT_TRUE(std::isfinite(volume) && volume > 0.0f) << "seed " << seed;
            // Cutting opens a mesh along the plane, so a watertight piece shows that the cut was
            // closed.
            EXPECT_TRUE(isWatertight(piece)) << "seed " << seed;
            EXPECT_TRUE(std::isfinite(entity->getNode()->getTranslation().length()));
            sum += volume;
        }
        EXPECT_NEAR(sum, total, total * 1e-3f) << "seed " << seed;
        // Clears this seed's pieces, which would otherwise be added to the next seed's sum.
        world->removeAllEntities();
    }
}

} // namespace
} // namespace quarn::pebblewick::test
