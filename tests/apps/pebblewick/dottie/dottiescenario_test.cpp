// A small level with a navigation mesh, holes and the player, run at fixed
// steps: the creature's states, holes and routes working together.

#include <gtest/gtest.h>

#include "tests/apps/pebblewick/dottie/dottietestsupport.h"

namespace quarn::pebblewick::test {
namespace {

class DottieScenarioTest : public quarn::pebblewick::test::DottieFixture
{
protected:
    DottieScenarioTest() { scriptFolder = QUARN_TEST_DATA_DIR "/pebblewick/dottie"; }

    // Frames until the condition holds; false when it never did.
    template <class Condition>
    bool runUntil(Condition condition, int limit)
    {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // test after the loop covers the last frame: a limit of 10 allows 10 frames and 11 tests.
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            frame();
        }
        return condition();
    }
};

TEST_F(DottieScenarioTest, AWalkerReachesItsHoleJumpsInAndComesOutOfAnother)
{
    addNavigationFloor();
    placePlayer(Vector(-15, 1, -15));
    RefPtr<DottieHole> first = addHole(Vector(6, 0, 2));
    RefPtr<DottieHole> second = addHole(Vector(-6, 0, 12));
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "walk", 4.0f);
    ASSERT_TRUE(creature->stateIs(Dottie::STATE_WALK));
    // The creature may pick either hole, so the one it should come out of is worked out from its
    // choice.
    DottieHole* target = creature->getTargetDottieHole();
    ASSERT_NE(target, nullptr) << "walking, it heads for a hole";
    DottieHole* other = target == first.get() ? second.get() : first.get();

    const Vector start = creature->bodyPosition();
    ASSERT_TRUE(runUntil([&] { return creature->stateIs(Dottie::STATE_JUMPINHOLE); }, 1800))
        << "stuck at " << creature->bodyPosition().x << ", " << creature->bodyPosition().z;
    const Vector arrived = creature->bodyPosition();
    // Height is left out, since only the distance along the ground tells whether the hole was
    // reached.
    EXPECT_LT(Vector(arrived.x - target->getPosition().x, 0, arrived.z - target->getPosition().z).length(), 1.2f)
        << "the target hole caught it";
    // The nearer hole is about 6.3 from the start. Being caught up to 1.2 before its centre still
    // leaves a walk of about 5.1, so 4 holds for both holes.
    EXPECT_GT(Vector(arrived.x - start.x, 0, arrived.z - start.z).length(), 4.0f) << "it walked there";

    ASSERT_TRUE(runUntil([&] { return creature->getNode()->isHidden(); }, 120)) << "it vanishes into the ground";
    // The order counts: the creature is hidden first, moved under the other hole while out of
    // sight, and shown again only in the appear state.
    ASSERT_TRUE(runUntil([&] { return creature->stateIs(Dottie::STATE_APPEAR); }, 10));
    const Vector out = creature->bodyPosition();
    EXPECT_NEAR(out.x, other->getPosition().x, 1e-3f);
    EXPECT_NEAR(out.z, other->getPosition().z, 1e-3f);
    EXPECT_TRUE(runUntil([&] { return !creature->getNode()->isHidden(); }, 10)) << "shown a tenth of a second later";
    EXPECT_TRUE(runUntil([&] { return creature->stateIs(Dottie::STATE_WALKWAYPOINT); }, 90))
        << "a creature of the waypoint script walks to the waypoints next";
}

TEST_F(DottieScenarioTest, AFleeingCreatureRunsAwayToAFreeHole)
{
    addNavigationFloor();
    placePlayer(Vector(-2, 1, 0));
    // The player stands 3 to the left of the creature. This hole lies behind the player, and the
    // next one, only 3 away, is under a stone of 300. The free one is the farthest, about 8.1
    // away, and still has to win.
    RefPtr<DottieHole> towards = addHole(Vector(-5, 0, 0));
    RefPtr<DottieHole> covered = addHole(Vector(4, 0, 0));
    RefPtr<DottieHole> free = addHole(Vector(8, 0, 4));
    addCrystal(Vector(4, 0.5f, 0), 300.0f);
    // The stone's bounds have to be known before the creature is added, because fleeing picks its
    // hole on entering the world.
    frame();
    RefPtr<Dottie> creature = addDottie(Vector(1, 1, 0), "flee", 4.0f);
    EXPECT_EQ(creature->getTargetDottieHole(), free.get()) << "away from the player, not under the stone";
    ASSERT_TRUE(runUntil([&] { return creature->stateIs(Dottie::STATE_JUMPINHOLE); }, 900));
    const Vector arrived = creature->bodyPosition();
    EXPECT_LT(Vector(arrived.x - 8.0f, 0, arrived.z - 4.0f).length(), 1.2f);
}

} // namespace
} // namespace quarn::pebblewick::test
