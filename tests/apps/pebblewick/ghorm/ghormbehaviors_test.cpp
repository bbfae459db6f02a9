/*
 * Checks how stone behaviours are put together, cloned, run and given an owner. A behaviour
 * carries a controller template with a chain of states, and its update makes the stone controllers
 * whose circle states the slot checks read. A loop runs clones of the behaviours it stores, so the
 * tests look at the running clone and the stored original separately. The fixture's owner entity
 * supplies the id a behaviour needs before it is updated, and the stub behaviour writes to a log
 * that shows the order of a loop's passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "apps/pebblewick/ghorm/circleandthrowbehavior.h"
#include "apps/pebblewick/ghorm/circlebehavior.h"
#include "apps/pebblewick/ghorm/holdanimationstate.h"
#include "apps/pebblewick/ghorm/idleanimationstate.h"
#include "apps/pebblewick/ghorm/liftmultipleobjectsbehavior.h"
#include "apps/pebblewick/ghorm/loopbehavior.h"
#include "apps/pebblewick/ghorm/shotgunbehavior.h"
#include "apps/pebblewick/ghorm/throwanimationstate.h"
#include "apps/pebblewick/ghorm/throwstonebehavior.h"
#include "tests/apps/pebblewick/model/stone/stonetestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::pebblewick::actor::Behavior;
using namespace quarn::pebblewick::ghorm;
using namespace quarn::pebblewick::stone;

// A behaviour that finishes after a number of updates and logs them.
class LoopStepBehavior : public Behavior
{
public:
    LoopStepBehavior(std::string label, int updatesToFinish, std::vector<std::string>& log)
        : Behavior(0, 0), m_label(std::move(label)), m_updatesToFinish(updatesToFinish), m_log(&log)
    {
    }
    LoopStepBehavior(const LoopStepBehavior& other) = default;

    bool isFinished() const override { return m_updates >= m_updatesToFinish; }
    // The copy takes over the update count as well as the label and log pointer. A clone therefore
    // starts from zero only while its original has never been updated.
    Behavior* clone() const override { return new LoopStepBehavior(*this); }
    void update(double, double) override
    {
        ++m_updates;
        m_log->push_back(m_label);
    }

private:
    std::string m_label;
    int m_updatesToFinish;
    int m_updates = 0;
    // A pointer, so that all clones append to the one log of the test; that log has to outlive
    // every update.
    std::vector<std::string>* m_log;
};

class GhormBehaviorsTest : public quarn::pebblewick::test::StoneFixture
{
protected:
    void SetUp() override
    {
        StoneFixture::SetUp();
        owner = addBox(Vector(0, 0, 0), Entity::BO_NONE);
    }

    // The slot of every stone of the behaviour, as its circle state sees it.
    static std::vector<std::pair<int, int>> slots(const Behavior& behavior)
    {
        std::vector<std::pair<int, int>> result;
        for (const auto& controller : behavior.getStoneControllers())
            for (const auto& state : controller->getStoneStates())
                if (auto* circle = dynamic_cast<CircleState*>(state.get())) {
                    // A circle state without a director is reported as slot 0 of 1 instead of
                    // being left out, so it shows up as a mismatch against an expected list such
                    // as {0, 5}, {1, 5}.
                    int index = 0, count = 1;
                    if (circle->getDirector())
                        circle->getDirector()->getSlot(circle, index, count);
                    result.emplace_back(index, count);
                }
        return result;
    }

    RefPtr<TestEntity> owner;
};

TEST_F(GhormBehaviorsTest, TemplatesChainTheStatesOfEachBehaviour)
{
    struct Case
    {
        RefPtr<Behavior> behavior;
        // Pointers, because a type_info cannot be copied; the objects live until the program ends.
        std::vector<const std::type_info*> chain;
    };
    const std::type_info& hold = typeid(HoldAnimationState);
    const std::type_info& idle = typeid(IdleAnimationState);
    const std::type_info& windUp = typeid(ThrowAnimationState);
    const std::type_info& follow = typeid(FollowObjectState);
    const std::type_info& circle = typeid(CircleState);
    const std::type_info& toss = typeid(ThrowState);
    const std::type_info& lift = typeid(LiftState);
    const std::type_info& delay = typeid(DelayState);
    // The order of the rows matters: the checks after the loop cast cases[3] to ShotgunBehavior
    // and cases[4] to ThrowStoneBehavior with static_cast, which does not test the type.
    const Case cases[] = {
        {new CircleAndThrowBehavior, {&hold, &follow, &circle, &windUp, &toss, &idle}},
        {new CircleBehavior, {&hold, &follow, &circle, &idle}},
        {new LiftMultipleObjectsBehavior, {&hold, &follow, &lift, &idle, &delay}},
        {new ShotgunBehavior(2, 3), {&hold, &follow, &windUp, &toss, &idle, &delay}},
        {new ThrowStoneBehavior(2, 3), {&hold, &lift, &windUp, &toss, &delay, &idle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(typeid(*c.behavior).name());
        ASSERT_NE(c.behavior->getStoneControllerTemplate(), nullptr);
        EXPECT_EQ(c.behavior->getStoneControllerTemplate()->getBehavior(), c.behavior.get());
        const auto& states = c.behavior->getStoneControllerTemplate()->getStoneStates();
        // A length mismatch ends the test here, before the loop could index past the end of the
        // expected chain.
        ASSERT_EQ(states.size(), c.chain.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
            // Compares the type_info objects themselves, not their addresses, and the exact
            // dynamic type, so a subclass of the expected state would fail.
            EXPECT_EQ(typeid(*states[i]), *c.chain[i]) << "state " << i;
            if (auto* wait = dynamic_cast<ThrowAnimationState*>(states[i].get())) {
                EXPECT_EQ(wait->getDuration(), 0.25);
            }
        }
    }
    EXPECT_EQ(cases[0].behavior->getStoneId(), -1);
    EXPECT_EQ(cases[0].behavior->getStoneCount(), 1u);

    // The exposed states are the template's own, with their values.
    auto& shotgun = static_cast<ShotgunBehavior&>(*cases[3].behavior);
    // Same object, not an equal one: what is set through the getter reaches the template. Index 1
    // is the follow state here, but the lift state for the thrower below.
    EXPECT_EQ(shotgun.getStoneControllerTemplate()->getStoneStates()[1].get(), shotgun.getFollowState());
    EXPECT_TRUE(shotgun.getFollowState()->getShowCorona());
    EXPECT_EQ(shotgun.getDelayState()->getDuration(), 0.0);
    auto& thrower = static_cast<ThrowStoneBehavior&>(*cases[4].behavior);
    EXPECT_EQ(thrower.getStoneControllerTemplate()->getStoneStates()[1].get(), thrower.getLiftState());
    EXPECT_EQ(thrower.getLiftState()->getDuration(), 1.0);
    EXPECT_EQ(thrower.getLiftState()->getHeight(), 2.0f);
    EXPECT_TRUE(thrower.getLiftState()->getShowCorona());
}

TEST_F(GhormBehaviorsTest, ClonesShareTheExposedStatesExceptTheThrowersWhichStillThrows)
{
    RefPtr<ShotgunBehavior> shotgun = new ShotgunBehavior(2, 3);
    RefPtr<Behavior> shotgunCopy = shotgun->clone();
    // Original and clone expose one and the same throw state, so a change made through either is
    // seen by both. The template itself still names the clone as its behaviour.
    EXPECT_EQ(static_cast<ShotgunBehavior&>(*shotgunCopy).getThrowState(), shotgun->getThrowState());
    EXPECT_EQ(shotgunCopy->getStoneControllerTemplate()->getBehavior(), shotgunCopy.get());

    RefPtr<ThrowStoneBehavior> thrower = new ThrowStoneBehavior(2, 3);
    // Set before cloning, since the clone's own chain is where the value is looked for.
    thrower->getThrowState()->setVelocity(12.0f);
    RefPtr<Behavior> copy = thrower->clone();
    auto& throwerCopy = static_cast<ThrowStoneBehavior&>(*copy);
    EXPECT_EQ(throwerCopy.getLiftState(), nullptr);
    EXPECT_EQ(throwerCopy.getThrowState(), nullptr);
    EXPECT_EQ(throwerCopy.getDelayState(), nullptr);
    const auto& states = copy->getStoneControllerTemplate()->getStoneStates();
    ASSERT_EQ(states.size(), 6u);
    // The clone's getters return null, so its throw state is reached by position: hold, lift and
    // wind-up come first, which puts it at index 3.
    auto* toss = dynamic_cast<ThrowState*>(states[3].get());
    ASSERT_NE(toss, nullptr);
    EXPECT_EQ(toss->getVelocity(), 12.0f) << "the copy throws as the original was set";
}

TEST_F(GhormBehaviorsTest, FiveCirclingStonesTakeSlotsZeroToFourAlsoInALoop)
{
    for (int i = 1; i <= 5; ++i)
        addStone(Vector(float(i), 2, 0));
    const std::vector<std::pair<int, int>> expected = {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}};

    RefPtr<CircleBehavior> circle = new CircleBehavior(-1, 5);
    circle->setOwnerId(int(owner->getId()));
    circle->getCircleState()->setFollowEntity(owner.get());
    circle->update(0.0, STEP);
    EXPECT_EQ(slots(*circle), expected);
    // Frees the five stones for the loop's copy, which needs all of them to fill slots 0 to 4 of
    // 5.
    circle->releaseStones();

    LoopBehavior loop(nullptr);
    loop.addBehavior(circle.get());
    // Has to follow addBehavior, which replaces a behaviour's owner with the loop's, and this loop
    // was built without one.
    circle->setOwnerId(int(owner->getId()));
    loop.update(0.0, STEP);
    ASSERT_NE(loop.getCurrent(), nullptr);
    EXPECT_NE(loop.getCurrent(), circle.get()) << "the loop runs a copy";
    EXPECT_EQ(slots(*loop.getCurrent()), expected) << "the copy's stones are placed among the copy's";
    EXPECT_TRUE(circle->getStoneControllers().empty());
}

TEST_F(GhormBehaviorsTest, ALoopRunsItsListOncePlusOncePerIteration)
{
    const struct
    {
        int iterations;
        std::vector<std::string> run;
    } cases[] = {
        {0, {"A", "A", "B"}},
        {1, {"A", "A", "B", "A", "A", "B"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        RefPtr<LoopBehavior> loop = new LoopBehavior(nullptr);
        loop->setIterations(c.iterations);
        RefPtr<Behavior> a = new LoopStepBehavior("A", 2, log);
        loop->addBehavior(a.get());
        loop->addBehavior(new LoopStepBehavior("B", 1, log));
        int updates = 0;
        // The limit of 20 keeps a loop that never finishes from hanging the test; the longest case
        // needs 7 updates.
        while (!loop->isFinished() && updates < 20) {
            loop->update(updates * STEP, STEP);
            ++updates;
        }
        EXPECT_EQ(log, c.run) << "iterations " << c.iterations;
        // With 0 iterations the single pass takes 2 + 1 = 3 updates and the loop finishes on the
        // 4th; with 1 iteration there are 6, and it finishes on the 7th.
        EXPECT_EQ(updates, int(c.run.size()) + 1) << "finished on the update after the last pass";
        EXPECT_EQ(loop->getCurrent(), nullptr);
        // Its count is still 0 of 2. Had the loop updated it directly, clones for the second pass
        // would start out finished and "A" would be missing from the log.
        EXPECT_FALSE(a->isFinished()) << "the stored behaviours are never run themselves";
    }
}

TEST_F(GhormBehaviorsTest, ALoopGivesItsBehavioursItsOwner)
{
    RefPtr<Actor> none;
    LoopBehavior orphan(none.get());
    EXPECT_EQ(orphan.getOwnerId(), -1);
    LoopBehavior loop(nullptr);
    loop.setOwnerId(int(owner->getId()));
    RefPtr<Behavior> behavior = new CircleBehavior;
    // An arbitrary id that differs from the owner's, to show that adding overwrites it.
    behavior->setOwnerId(77);
    loop.addBehavior(behavior.get());
    EXPECT_EQ(behavior->getOwnerId(), int(owner->getId()));
    world->removeEntity(owner.get());
    loop.addBehavior(behavior.get());
    EXPECT_EQ(behavior->getOwnerId(), -1) << "an owner the level lacks";
    // The behaviour was added twice and so is listed twice; removing it takes out one entry and
    // leaves the other.
    loop.removeBehavior(behavior.get());
    ASSERT_EQ(loop.getBehaviors().size(), 1u);
    loop.clearBehaviors();
    EXPECT_TRUE(loop.getBehaviors().empty());
}

TEST(ThrowAnimationStateTest, HeavierStonesAreHeardFromFartherAway)
{
    // Both values fit a cube root: 3 * 3 * 3 = 27 and 10 * 10 * 10 = 1000.
    EXPECT_NEAR(quarn::pebblewick::ghorm::ThrowAnimationState::referenceDistance(27.0f), 3.0f, 1e-5f);
    EXPECT_NEAR(quarn::pebblewick::ghorm::ThrowAnimationState::referenceDistance(1000.0f), 10.0f, 1e-4f);
}

} // namespace
} // namespace quarn::pebblewick::test
