/*
 * Checks how a behaviour takes stones in waves, holds them through controllers and lets them go
 * again. Each test builds a behaviour around an owner entity, updates it to start a wave, and then
 * reads which stones its controllers are on. The controllers are copies of a template whose queued
 * states run with the world's steps, while new waves and the end of the behaviour come from its
 * own update. Later tests cover stones that leave early, cloning and destruction. The last fixture
 * adds stone boxes, which make new stones for a wave, and depends on the seed of the C library's
 * random numbers.
 */
#include "apps/pebblewick/actor/behavior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "apps/pebblewick/model/stone/delaystate.h"
#include "apps/pebblewick/model/stonebox.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "tests/apps/pebblewick/model/stone/stonetestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::pebblewick::actor::ActorStoneController;
using quarn::pebblewick::actor::Behavior;

// Adds an owner at the origin, from which the nearest stones are measured, and helpers to build a
// behaviour and list the stones it holds.
class BehaviorTest : public quarn::pebblewick::test::StoneFixture
{
protected:
    void SetUp() override
    {
        StoneFixture::SetUp();
        // The owner needs a place and an id but no physics body, so it cannot push the stones
        // around it.
        owner = addBox(Vector(0, 0, 0), Entity::BO_NONE);
    }

    // A behaviour around the owner whose stones wait the delay, then go.
    RefPtr<Behavior> makeBehavior(int stoneId, unsigned count, int iterations, double delay = 0.04)
    {
        RefPtr<Behavior> behavior = new Behavior(stoneId, count);
        behavior->setOwnerId(int(owner->getId()));
        behavior->setIterations(iterations);
        // The template is tied to the behaviour it is made for. Its delay state decides how long
        // each stone of a wave is held.
        RefPtr<ActorStoneController> stones = new ActorStoneController(behavior.get());
        stones->addStoneState(new stone::DelayState(delay));
        behavior->setStoneControllerTemplate(stones.get());
        return behavior;
    }

    // The crystals the behaviour's stones are on.
    static std::vector<Entity*> heldStones(const Behavior& behavior)
    {
        std::vector<Entity*> stones;
        // Keeps the order of the controllers, which lets the tests check the order in which stones
        // were taken as well as the set.
        for (const auto& controller : behavior.getStoneControllers())
            stones.push_back(controller->getStone());
        return stones;
    }

    // Frames of the world and the behaviour, as its owner runs it.
    void frames(Behavior& behavior, int count)
    {
        for (int i = 0; i < count; ++i) {
            step();
            behavior.update(stage.time(), STEP);
        }
    }

    RefPtr<TestEntity> owner;
};

TEST_F(BehaviorTest, WavesStartWhenTheLastStoneIsLetGoAndTheBehaviourEndsOneUpdateAfterTheLast)
{
    // Seven stones at x 2, 4 and so on up to 14, so the distance from the owner grows with the
    // index and the nearest three are the first three.
    std::vector<RefPtr<Crystal>> crystals;
    for (int i = 1; i <= 7; ++i)
        crystals.push_back(addStone(Vector(float(i) * 2.0f, 3, 0)));
    // A stone id of -1 accepts any stone. Three are asked for per wave, with two waves.
    RefPtr<Behavior> behavior = makeBehavior(-1, 3, 2);
    behavior->update(0.0, STEP);
    EXPECT_EQ(heldStones(*behavior),
              (std::vector<Entity*>{crystals[0].get(), crystals[1].get(), crystals[2].get()}))
        << "the nearest three, nearest first";
    // The count goes down when a wave starts, not when it ends, so one wave is left while the
    // first is still held.
    EXPECT_EQ(behavior->getIterations(), 1);
    for (const auto& controller : behavior->getStoneControllers())
        EXPECT_EQ(controller->getBehavior(), behavior.get());
    int frame = 0;
    // The limit of 20 frames keeps a stone that is never let go from hanging the test.
    while (!behavior->getStoneControllers().empty() && frame < 20) {
        behavior->update(stage.time(), STEP);
        EXPECT_EQ(behavior->getIterations(), 1) << "no wave while stones are held";
        step();
        ++frame;
    }
    // Two steps of 1/60 s are about 0.033 s, short of the 0.04 s delay, and the third reaches 0.05
    // s. The fourth step finds no state left and the controller leaves its stone.
    EXPECT_EQ(frame, 4) << "three steps of waiting, then the used-up queue lets go";
    ASSERT_TRUE(behavior->getStoneControllers().empty());
    // With the list empty, this update starts the second wave. It may pick the same stones, as
    // they are no longer held.
    behavior->update(stage.time(), STEP);
    EXPECT_EQ(heldStones(*behavior),
              (std::vector<Entity*>{crystals[0].get(), crystals[1].get(), crystals[2].get()}))
        << "the stones let go are free again";
    EXPECT_EQ(behavior->getIterations(), 0);
    // Only the world steps here, without updating the behaviour: the stones let go by themselves,
    // but the end is not noticed until the next update.
    while (!behavior->getStoneControllers().empty() && frame < 40) {
        step();
        ++frame;
    }
    EXPECT_FALSE(behavior->isFinished()) << "the last wave's update has not been counted yet";
    behavior->update(stage.time(), STEP);
    EXPECT_TRUE(behavior->isFinished());
    EXPECT_TRUE(behavior->getStoneControllers().empty());

    // With no waves to run, the first update finishes at once and takes no stone.
    RefPtr<Behavior> none = makeBehavior(-1, 3, 0);
    none->update(stage.time(), STEP);
    EXPECT_TRUE(none->isFinished());
    EXPECT_TRUE(none->getStoneControllers().empty());
}

TEST_F(BehaviorTest, NearestFreeCrystalsOfTheIdAreTakenAndStaticOnesSetFree)
{
    RefPtr<Crystal> near = addStone(Vector(1, 0, 0));
    RefPtr<Crystal> placed = addCrystal(Vector(2, 0, 0), 8.0f, Entity::BO_STATIC);
    // The crystal is static, gets no updates and is never activated. All three have to be changed
    // when it is taken, or it could not move as part of the wave.
    placed->setUpdateBehaviour(Entity::UB_NOUPDATES);
    placed->setActivationBehaviour(Entity::AB_NEVER);
    // Nearer to the owner than the placed crystal, but of another id, so picking by distance alone
    // would take it.
    RefPtr<Crystal> other = addStone(Vector(1.5f, 0, 0));
    other->setCrystalId(4);
    RefPtr<Crystal> far = addStone(Vector(9, 0, 0));
    for (Crystal* c : {near.get(), placed.get(), far.get()})
        c->setCrystalId(3);

    // Takes the nearest crystal first. The holder must stay alive through the next wave, because a
    // behaviour that dies lets its stones go.
    RefPtr<Behavior> holder = makeBehavior(-1, 1, 1);
    holder->update(0.0, STEP);
    ASSERT_EQ(heldStones(*holder), std::vector<Entity*>{near.get()}) << "any id";

    // Asks for five stones of id 3. One of the three is held, so it gets the two at distance 2 and
    // 9 and does not wait for more.
    RefPtr<Behavior> behavior = makeBehavior(3, 5, 1);
    behavior->update(0.0, STEP);
    EXPECT_EQ(heldStones(*behavior), (std::vector<Entity*>{placed.get(), far.get()}))
        << "the held stone and the other id are skipped; fewer than asked";
    EXPECT_EQ(placed->getBodyBehavior(), Entity::BO_DYNAMIC);
    EXPECT_EQ(placed->getUpdateBehaviour(), Entity::UB_UPDATE);
    EXPECT_EQ(placed->getActivationBehaviour(), Entity::AB_AUTOMATIC);
    EXPECT_EQ(placed->getWorldModel(), world);
    ASSERT_NE(placed->getBody(), nullptr);
    EXPECT_TRUE(placed->getBody()->isDynamic()) << "re-added with a dynamic body";

    // No owner in the level: no wave, but the count goes down.
    RefPtr<Behavior> orphan = makeBehavior(-1, 1, 1);
    // An id that no entity here has. The wave is spent all the same, so a behaviour without its
    // owner still comes to an end instead of trying for ever.
    orphan->setOwnerId(999999);
    orphan->update(0.0, STEP);
    EXPECT_TRUE(orphan->getStoneControllers().empty());
    EXPECT_EQ(orphan->getIterations(), 0);
}

TEST_F(BehaviorTest, AStoneLeavingByAnyWayLeavesTheWave)
{
    std::vector<RefPtr<Crystal>> crystals;
    for (int i = 1; i <= 3; ++i)
        crystals.push_back(addStone(Vector(float(i), 3, 0)));
    // A delay of 100 s keeps the stones from being let go by their own queue during the test.
    RefPtr<Behavior> behavior = makeBehavior(-1, 3, 1, 100.0);
    behavior->update(0.0, STEP);
    ASSERT_EQ(behavior->getStoneControllers().size(), 3u);
    // By hand.
    crystals[0]->removeController(behavior->getStoneControllers().front().get());
    EXPECT_EQ(heldStones(*behavior), (std::vector<Entity*>{crystals[1].get(), crystals[2].get()}));
    // With the stone.
    world->removeEntity(crystals[1].get());
    // Drops the test's own reference too, so the wave must already have forgotten the stone by the
    // time it can be freed.
    crystals[1] = nullptr;
    EXPECT_EQ(heldStones(*behavior), std::vector<Entity*>{crystals[2].get()});
    // Released: the controller leaves without calling back.
    RefPtr<ActorStoneController> last = behavior->getStoneControllers().front();
    // The reference taken above keeps the controller alive through the release, so that its link
    // back to the behaviour can be seen to be cleared.
    behavior->releaseStones();
    EXPECT_TRUE(behavior->getStoneControllers().empty());
    EXPECT_EQ(last->getBehavior(), nullptr);
    EXPECT_TRUE(crystals[2]->getControllers().empty());
}

TEST_F(BehaviorTest, ADyingBehaviourTakesEveryControllerOffItsStone)
{
    std::vector<RefPtr<Crystal>> crystals;
    for (int i = 1; i <= 4; ++i)
        crystals.push_back(addStone(Vector(float(i), 3, 0)));
    RefPtr<Behavior> behavior = makeBehavior(-1, 4, 1, 100.0);
    behavior->update(0.0, STEP);
    ASSERT_EQ(behavior->getStoneControllers().size(), 4u);
    // Drops the only reference, so the behaviour is destroyed while all four stones are still
    // held.
    behavior = nullptr;
    for (const auto& crystal : crystals)
        EXPECT_TRUE(crystal->getControllers().empty());
    // A controller left on a stone would now run with a link to a behaviour that is gone. Two
    // steps give that a chance to show.
    step(2);
}

TEST_F(BehaviorTest, AClonesTemplateBelongsToTheCloneAndItStartsWithoutStones)
{
    addStone(Vector(1, 3, 0));
    RefPtr<Behavior> behavior = makeBehavior(5, 1, 3);
    // A null template is allowed: the update still uses up a wave, from 3 to 2, but has nothing to
    // put on a stone.
    behavior->setStoneControllerTemplate(nullptr);
    behavior->update(0.0, STEP);
    EXPECT_EQ(behavior->getIterations(), 2) << "no template: the wave attaches nothing";
    behavior = makeBehavior(-1, 1, 3);
    behavior->update(0.0, STEP);
    ASSERT_EQ(behavior->getStoneControllers().size(), 1u);
    // The copy is made in the middle of a wave. It takes over the 2 waves that are left, but not
    // the stone held, which stays with the first behaviour.
    RefPtr<Behavior> copy = behavior->clone();
    EXPECT_EQ(copy->getOwnerId(), behavior->getOwnerId());
    EXPECT_EQ(copy->getStoneId(), -1);
    EXPECT_EQ(copy->getStoneCount(), 1u);
    EXPECT_EQ(copy->getIterations(), 2);
    EXPECT_TRUE(copy->getStoneControllers().empty());
    ASSERT_NE(copy->getStoneControllerTemplate(), nullptr);
    EXPECT_NE(copy->getStoneControllerTemplate(), behavior->getStoneControllerTemplate());
    // The copied template has to point to the copy. Otherwise the stones of the copy's waves would
    // report to the behaviour it was made from.
    EXPECT_EQ(copy->getStoneControllerTemplate()->getBehavior(), copy.get());
    EXPECT_EQ(copy->getStoneControllerTemplate()->getStoneStates().size(), 1u);
}

// Adds three stone boxes of id 2 and one of id 1, along with the settings and the stone model they
// work with.
class StoneBoxBehaviorTest : public quarn::pebblewick::test::BehaviorTest
{
protected:
    void SetUp() override
    {
        BehaviorTest::SetUp();
        settingsRegistry().setValue("physics.crystalDensity", "1");
        settingsRegistry().setValue("hatch.scale", "1");
        // The manager is given the address of a member, so TearDown() has to unregister it before
        // the fixture is destroyed.
        quarn::assets::ResourceManager::instance().registerProvider(&provider);
        provider.addResource("stones.behaviortest",
                             new NodeResource(boxNode(Vector(0, 0, 0), 0.25f, "stone").get()));
        // The boxes stand 20 apart, at x 0, 20 and 40, so the place of a new stone tells which box
        // made it.
        for (int i = 0; i < 3; ++i) {
            RefPtr<StoneBox> box = new StoneBox;
            box->setResourceId("stones.behaviortest");
            box->setStoneId(2);
            box->setPosition(Vector(float(i) * 20.0f, 10, 0));
            world->addEntity(box.get());
            boxes.push_back(box);
        }
        RefPtr<StoneBox> otherId = new StoneBox;
        otherId->setResourceId("stones.behaviortest");
        // Another id, which a request for stones of id 2 must pass over.
        otherId->setStoneId(1);
        otherId->setPosition(Vector(100, 10, 0));
        world->addEntity(otherId.get());
    }
    void TearDown() override
    {
        // Unregistered before it is cleared, so the manager no longer looks into a provider that
        // is being emptied.
        quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
        provider.clear();
        settingsRegistry().setValue("physics.crystalDensity", "");
        settingsRegistry().setValue("hatch.scale", "");
        BehaviorTest::TearDown();
    }

    // How many stones each box made, by the box's place.
    std::vector<int> stonesPerBox(const Behavior& behavior)
    {
        std::vector<int> counts(boxes.size() + 1, 0);
        for (Entity* stone : heldStones(behavior))
            ++counts[std::size_t(std::lround(stone->getNode()->getTranslation().x / 20.0f))];
        return counts;
    }

    quarn::assets::providers::DefaultResourceProvider provider;
    std::vector<RefPtr<StoneBox>> boxes;
};

TEST_F(StoneBoxBehaviorTest, SevenStonesOverThreeBoxesMakeThreeTwoAndTwoInShuffledOrder)
{
    // Collects the different ways the stones were spread, to show at the end that the order of the
    // boxes varies.
    std::set<std::vector<int>> seen;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        RefPtr<Behavior> behavior = makeBehavior(2, 7, 1, 100.0);
        // Seeded right before the update, so that no other draw comes between the seed and the
        // shuffle.
        std::srand(seed);
        behavior->update(0.0, STEP);
        const std::vector<int> counts = stonesPerBox(*behavior);
        // Seven stones over three boxes are two each and one left over. Which box makes the third
        // depends on the shuffle, so the counts are sorted before they are compared.
        std::vector<int> sorted(counts.begin(), counts.end() - 1);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{2, 2, 3})) << "seed " << seed;
        EXPECT_EQ(counts.back(), 0) << "the box of another id makes none";
        seen.insert(counts);

        // A second behaviour with the same request and seed. The first still holds its stones, and
        // the boxes simply make seven more.
        RefPtr<Behavior> again = makeBehavior(2, 7, 1, 100.0);
        std::srand(seed);
        again->update(0.0, STEP);
        EXPECT_EQ(stonesPerBox(*again), counts) << "the same seed, the same order";
        // Clears the stones of both behaviours before the next seed, so they do not pile up in the
        // world. The list is a copy, so it stays valid while each removal takes a controller out
        // of the wave.
        for (const auto& b : {behavior, again})
            for (Entity* stone : heldStones(*b))
                world->removeEntity(stone);
    }
    // There are three ways to place the extra stone. Seeing one spread for all twelve seeds would
    // mean a fixed order.
    EXPECT_GT(seen.size(), 1u) << "the boxes are shuffled";
}

} // namespace
} // namespace quarn::pebblewick::test
