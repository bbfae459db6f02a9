#include "apps/pebblewick/ghorm/jumpstate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/fx/camerashakecontroller.h"
#include "apps/pebblewick/ghorm/jumptailvisual.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "quarn/physics/body.h"
#include "tests/apps/pebblewick/ghorm/ghormtestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

using ghorm::JumpState;

class JumpStateTest : public GhormFixture
{
protected:
    static Vector at(quarn::math::Spline& path, float t)
    {
        const float* p = path.interpolate(t, quarn::math::Spline::INTERPOLATION_CUBIC);
        return Vector(p[0], p[1], p[2]);
    }
    static float distance(const Vector& a, const Vector& b)
    {
        return Vector(a.x - b.x, a.y - b.y, a.z - b.z).length();
    }
};

// The flight time grows with the root of the distance, within 1 to 3 s; the
// antagonist flies through everything along the arc, lands exactly on the
// portal, and the landing shakes the player's camera and rumbles the pad.
TEST_F(JumpStateTest, JumpsLastByDistanceAndLandOnThePortalWithShakeAndRumble)
{
    const struct
    {
        float distance;
        double duration;
    } cases[] = {{4.0f, 1.0}, {16.0f, 2.0}, {100.0f, 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        TearDown();
        SetUp();
        addFloor();
        RefPtr<Pellix> player = addPellix(Vector(-3.0f, 1.0f, -3.0f));
        RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
        quarn::physics::Body* body = ghorm->getBody();
        ASSERT_NE(body, nullptr);
        const Vector start = body->position();
        const Vector target(start.x + c.distance * 0.6f, start.y, start.z + c.distance * 0.8f);
        addPortal(7, target);

        ghorm->jumpToPortal(7);
        auto* jump = dynamic_cast<JumpState*>(ghorm->getCurrentState());
        ASSERT_NE(jump, nullptr);
        const RefPtr<JumpState> held(jump);
        EXPECT_NEAR(jump->getDuration(), c.duration, 1e-4);
        EXPECT_TRUE(body->isContactResponseDisabled());
        EXPECT_FALSE(ghorm->getCharacterController()->isDriving());
        EXPECT_TRUE(ghorm->getCharacterController()->isEnabled());

        // Halfway the antagonist is on its arc, well above the ground.
        const int half = int(c.duration / 2.0 / STEP);
        step(half);
        quarn::math::Spline path = jump->getPath();
        EXPECT_NEAR(distance(body->position(), at(path, float(jump->getTime() - STEP))), 0.0f, 0.05f);
        EXPECT_GT(body->position().y, start.y + 0.5f);

        const int steps = half + stepUntil([&] { return jump->isLanded(); }, 400);
        EXPECT_NEAR(steps * STEP, c.duration, 1.5 * STEP);
        EXPECT_NEAR(distance(body->position(), target), 0.0f, 1e-3f);
        EXPECT_FALSE(body->isContactResponseDisabled());
        EXPECT_TRUE(ghorm->getCharacterController()->isDriving());
        // The flight gathered no fall speed in the character.
        EXPECT_LT(ghorm->getCharacterController()->getVelocity().length(), 1.0f);
        EXPECT_TRUE(jump->isLandingAnimationPlayed());
        EXPECT_FLOAT_EQ(player->getCameraShakeController()->getAmplitude(), JumpState::LANDING_SHAKE);
        // The player's own update of the same step has eased it a little.
        EXPECT_NEAR(player->getInputController()->getRumbleStrength(), 25.0f, 1.0f);

        step();
        EXPECT_TRUE(jump->isFinished());
        EXPECT_EQ(ghorm->getCurrentState(), nullptr) << "nothing queued: the finished jump is left";
    }
}

// A flight cut short, by another state or by the antagonist leaving the
// world, hands the body back to the character where the flight left it.
TEST_F(JumpStateTest, AFlightCutShortGivesTheBodyBackToTheCharacter)
{
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed);
        TearDown();
        SetUp();
        addFloor();
        RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
        addPortal(4, Vector(8.0f, 1.0f, 0.0f));
        ghorm->jumpToPortal(4);
        const RefPtr<ActorCharacterController> character = ghorm->getCharacterController();
        const quarn::physics::BodyRefPtr body = ghorm->getBody();
        ASSERT_NE(character, nullptr);
        step(20);
        ASSERT_FALSE(character->isDriving());
        if (removed)
            world->removeEntity(ghorm.get());
        else
            ghorm->clearStates();
        EXPECT_TRUE(character->isDriving());
        EXPECT_FALSE(body->isContactResponseDisabled());
        EXPECT_NEAR(distance(character->getPosition(), body->position()), 0.0f, 1e-5f);
    }
}

// The arc: 30 points over 29/30 of the flight, launched so that a free fall
// meets the portal, the last point the portal itself.
TEST_F(JumpStateTest, ThePathIsTheFreeFallOntoThePortal)
{
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    const Vector start = ghorm->getBody()->position();
    const Vector target(start.x + 10.0f, start.y, start.z);
    addPortal(1, target);
    ghorm->jumpToPortal(1);
    auto* jump = dynamic_cast<JumpState*>(ghorm->getCurrentState());
    ASSERT_NE(jump, nullptr);

    const double T = 0.5 * std::sqrt(10.0);
    EXPECT_NEAR(jump->getDuration(), T, 1e-5);
    const auto& points = jump->getPath().getControlPoints();
    ASSERT_EQ(points.size(), 30u);
    const float h = float(T / 30.0);
    EXPECT_NEAR(points.back().time, 29.0f * h, 1e-5f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(points.back().values[k], (&target.x)[k]) << "exactly on the portal";
        EXPECT_EQ(points.front().values[k], (&start.x)[k]);
    }
    // The first step moves by (w0 + g h) h: w0 is 10 / T across and
    // 9.81 T / 2 up.
    const float vx = (points[1].values[0] - points[0].values[0]) / h;
    const float vy = (points[1].values[1] - points[0].values[1]) / h + 9.81f * h;
    EXPECT_NEAR(vx, 10.0f / float(T), 1e-3f);
    EXPECT_NEAR(vy, 9.81f * float(T) / 2.0f, 1e-3f);
    EXPECT_NEAR(vy, 7.755f, 1e-2f);

    // The ribbon hangs in the level's scene with its own copy of the arc
    // and goes two seconds after the flight.
    // The state goes when it finishes; the ribbon outlives it.
    const quarn::objects::NodeRefPtr tail = jump->getTailNode();
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->getParent(), &stage.levelScene());
    auto* visual = dynamic_cast<ghorm::JumpTailVisual*>(tail->getVisual());
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->getPath().getControlPoints().size(), 30u);
    step(int((T + 2.0) / STEP) - 2);
    EXPECT_EQ(tail->getParent(), &stage.levelScene());
    step(4);
    EXPECT_EQ(tail->getParent(), nullptr);
}

// With the player there, the landing flash stands 3 above the portal and
// goes after a third of a second; the effects that cannot be built (no
// particle scripts here) are only skipped.
TEST_F(JumpStateTest, TheLandingFlashGoesAfterAThirdOfASecond)
{
    addFloor();
    addPellix(Vector(-3.0f, 1.0f, -3.0f));
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    const Vector target(4.0f, 1.0f, 0.0f);
    addPortal(2, target);
    ghorm->jumpToPortal(2);
    const RefPtr<JumpState> jump = dynamic_cast<JumpState*>(ghorm->getCurrentState());
    ASSERT_NE(jump, nullptr);
    stepUntil([&] { return jump->isLanded(); }, 200);
    quarn::objects::Node* flash = jump->getLandingFlash();
    ASSERT_NE(flash, nullptr);
    EXPECT_NE(flash->getParent(), nullptr);
    EXPECT_NEAR(distance(flash->getTranslation(), Vector(target.x, target.y + 3.0f, target.z)), 0.0f, 1e-5f);
    step(19);
    EXPECT_NE(flash->getParent(), nullptr);
    step(2);
    EXPECT_EQ(flash->getParent(), nullptr);
}

// No such portal, or one where the antagonist stands: no flight, the state
// runs out its two seconds where it is, standing on the ground although it
// passes through everything.
TEST_F(JumpStateTest, AMissingOrNearPortalGivesNoFlightForTwoSeconds)
{
    for (const bool near : {false, true}) {
        SCOPED_TRACE(near);
        TearDown();
        SetUp();
        addFloor();
        RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
        step(60); // it stands on the floor
        const Vector start = ghorm->getBody()->position();
        if (near)
            addPortal(3, Vector(start.x + 0.05f, start.y, start.z));
        quarn::test::LogCapture captured;
        ghorm->jumpToPortal(3);
        const RefPtr<JumpState> jump = dynamic_cast<JumpState*>(ghorm->getCurrentState());
        ASSERT_NE(jump, nullptr);
        EXPECT_EQ(captured.contains(" Portal 3 wasnt found"), !near);
        EXPECT_DOUBLE_EQ(jump->getDuration(), JumpState::DEFAULT_DURATION);
        EXPECT_TRUE(jump->getPath().getControlPoints().empty());
        EXPECT_EQ(jump->getTailNode(), nullptr);
        const int half = int(1.0 / STEP);
        step(half);
        EXPECT_LT(distance(ghorm->getBody()->position(), start), 0.01f);
        const int steps = half + stepUntil([&] { return jump->isFinished(); }, 400);
        EXPECT_NEAR(steps * STEP, 2.0, 1.5 * STEP);
        EXPECT_LT(std::fabs(ghorm->getBody()->position().x - start.x), 0.1f);
        EXPECT_NEAR(ghorm->getBody()->position().y, start.y, 0.01f);
        EXPECT_TRUE(jump->isLandingAnimationPlayed());
    }
}

} // namespace
} // namespace quarn::pebblewick::test
