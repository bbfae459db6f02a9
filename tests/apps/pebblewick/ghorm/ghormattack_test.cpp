#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "apps/pebblewick/ghorm/throwanimationstate.h"
#include "apps/pebblewick/ghorm/throwstonebehavior.h"
#include "apps/pebblewick/model/stone/liftstate.h"
#include "apps/pebblewick/model/stone/throwstate.h"
#include "apps/pebblewick/model/stonebox.h"
#include "quarn/animate/animation.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "tests/apps/pebblewick/ghorm/ghormtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using ghorm::GhormAnimationController;
using pellix::Pellix;

// The antagonist attacking a walking player with stones from a box, at
// fixed steps, seeded.
class GhormAttackTest : public quarn::pebblewick::test::GhormFixture
{
protected:
    void SetUp() override
    {
        GhormFixture::SetUp();
        settingsRegistry().setValue("physics.crystalDensity", "1");
        settingsRegistry().setValue("hatch.scale", "1");
        quarn::assets::ResourceManager::instance().registerProvider(&provider);
        provider.addResource("stones.attacktest", new NodeResource(boxNode(Vector(0, 0, 0), 0.2f, "stone").get()));
        std::srand(5);
    }
    void TearDown() override
    {
        quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
        provider.clear();
        GhormFixture::TearDown();
    }

    // Its stones do not break on contact, so that each waits out its delay.
    RefPtr<StoneBox> addStoneBox(std::int32_t stoneId, const Vector& at)
    {
        RefPtr<StoneBox> box = new StoneBox;
        box->setPerformatable(false);
        box->setResourceId("stones.attacktest");
        box->setStoneId(stoneId);
        box->setPosition(at);
        world->addEntity(box.get());
        return box;
    }

    float throwWeight(Ghorm& ghorm)
    {
        return ghorm.getGhormAnimationController()
            ->findAnimation(GhormAnimationController::THROW)
            .animation->quarn::animate::Animation::getWeight();
    }

    quarn::assets::providers::DefaultResourceProvider provider;
};

// One wave as the test saw it, in steps from the start.
struct Wave
{
    Entity* stone = nullptr;
    int start = -1;
    int liftEnd = -1;
    int throwAt = -1;
    int dazedAt = -1;
    int letGo = -1;
    float startY = 0.0f;
    float liftedY = 0.0f;
    double flight = 0.0;
    bool lifting = false;
    bool throwPlayedInWindUp = false;
    std::vector<std::string> poses;
};

TEST_F(GhormAttackTest, ThrowStoneBehaviourLiftsWindsUpAndDazesThePlayerTwice)
{
    addFloor();
    addPortal(1, Vector(-6, 1, 0));
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0, 1, 0));
    RefPtr<Pellix> player = addPellix(Vector(8, 1, 0));
    addStoneBox(3, Vector(1.5f, 0.5f, 0));
    addStoneBox(4, Vector(-1.5f, 0.5f, 0));
    RefPtr<Crystal> lying = addCrystal(Vector(1, 0.5f, 1), 8.0f);
    lying->setCrystalId(3);
    step(30);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_WALK));

    RefPtr<ghorm::ThrowStoneBehavior> behavior = new ghorm::ThrowStoneBehavior(3, 1);
    behavior->setIterations(2);
    // The second wave waits until the daze of the first is over.
    behavior->getDelayState()->setDuration(4.0);
    ghorm->addBehavior(behavior.get());

    std::vector<Wave> waves;
    RefPtr<stone::StoneController> current;
    RefPtr<stone::ThrowState> toss;
    Entity* stoneOfWave = nullptr;
    int removedAt = -1;
    bool wasConfused = false;
    std::string lastPose;
    for (int frame = 0; frame < 900 && removedAt < 0; ++frame) {
        step();
        if (current) {
            Wave& wave = waves.back();
            const auto& states = current->getStoneStates();
            const bool lifting = !states.empty() && dynamic_cast<stone::LiftState*>(states.front().get());
            if (wave.lifting && !lifting) {
                wave.liftEnd = frame;
                wave.liftedY = stoneOfWave->getBody()->position().y;
            }
            wave.lifting = lifting;
            if (!states.empty() && dynamic_cast<ghorm::ThrowAnimationState*>(states.front().get()) &&
                throwWeight(*ghorm) > 0.0f)
                wave.throwPlayedInWindUp = true;
            if (wave.throwAt < 0 && toss && !toss->isActive() && toss->getFlightTime() > 0.0) {
                wave.throwAt = frame;
                wave.flight = toss->getFlightTime();
            }
            const std::string& pose = ghorm->getGhormAnimationController()->getBaseAnimation();
            if (pose != lastPose) {
                lastPose = pose;
                wave.poses.push_back(pose);
            }
            if (current->getControllable() == nullptr) {
                wave.letGo = frame;
                current = nullptr;
                toss = nullptr;
            }
        }
        // A wave starts in the frame the last one let go of its stone.
        const auto& held = behavior->getStoneControllers();
        if (!current && !held.empty()) {
            current = held.front();
            stoneOfWave = current->getStone();
            waves.emplace_back();
            waves.back().start = frame;
            waves.back().stone = stoneOfWave;
            waves.back().startY = stoneOfWave->getBody()->position().y;
            // The wave's throw, before it runs and leaves the queue.
            for (const auto& state : current->getStoneStates())
                if (auto* t = dynamic_cast<stone::ThrowState*>(state.get()))
                    toss = t;
            lastPose = ghorm->getGhormAnimationController()->getBaseAnimation();
        }
        const bool confused = player->stateIs(Pellix::STATE_CONFUSED);
        if (confused && !wasConfused && !waves.empty())
            waves.back().dazedAt = frame;
        wasConfused = confused;
        if (ghorm->getBehaviors().empty())
            removedAt = frame;
    }

    ASSERT_EQ(waves.size(), 2u);
    for (const Wave& wave : waves) {
        SCOPED_TRACE(&wave - waves.data());
        // A new stone of the box of id 3, not the crystal lying there.
        ASSERT_NE(wave.stone, nullptr);
        EXPECT_NE(wave.stone, lying.get());
        // Held, then lifted for one second towards 2 above (the stone's
        // damping keeps it somewhat lower).
        EXPECT_NEAR((wave.liftEnd - wave.start) * STEP, 1.0, 3 * STEP);
        EXPECT_GT(wave.liftedY - wave.startY, 1.0f);
        EXPECT_LT(wave.liftedY - wave.startY, 2.2f);
        // A quarter-second wind-up playing the throw, then the throw.
        EXPECT_NEAR((wave.throwAt - wave.liftEnd) * STEP, 0.25, 2 * STEP);
        EXPECT_TRUE(wave.throwPlayedInWindUp);
        // The stone reaches the player after the flight it was given.
        EXPECT_GT(wave.flight, 0.1);
        EXPECT_NEAR((wave.dazedAt - wave.throwAt) * STEP, wave.flight, 3 * STEP);
        // Hands up over the stone, angry once it is gone.
        EXPECT_EQ(wave.poses, (std::vector<std::string>{GhormAnimationController::STONES_LOOP,
                                                       GhormAnimationController::ANGRY}));
    }
    EXPECT_EQ(waves[1].start, waves[0].letGo) << "the second wave as the first stone is let go";
    EXPECT_NEAR((waves[0].letGo - waves[0].throwAt) * STEP, 4.0, 3 * STEP) << "the delay after the throw";
    // The stones are updated before the antagonist in a frame: the
    // behaviour's first update after the last stone left is that frame's.
    EXPECT_EQ(removedAt, waves[1].letGo);
    EXPECT_TRUE(behavior->isFinished());
    EXPECT_TRUE(behavior->getStoneControllers().empty());
}

} // namespace
} // namespace quarn::pebblewick::test
