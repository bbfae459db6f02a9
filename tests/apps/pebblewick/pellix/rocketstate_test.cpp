// The rocket state of the walking player on the world's Bullet test stage.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/performatablentitylock.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/physics/body.h"
#include "tests/apps/pebblewick/pellix/soundtestsupport.h"
#include "tests/apps/pebblewick/pellix/tooltestsupport.h"

namespace quarn::pebblewick::pellix::test {

using rocketstate::RocketState;

// Drives rocket shots through the player's tool presses and frame stepping, and checks the phases
// they pass through: idle, armed, flying, placed, burning and idle again. A test usually puts a
// crystal ahead, aims, presses through the walk state's input strategy, then talks to the rocket
// state's own strategy once the player has switched to it. Timings count from the stage time read
// just before a press. The flight path and the thrust are also tested by direct calls, and the
// heading arithmetic at the end needs no stage at all.
class RocketStateTest : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        // Exhaust flicker and the choice between paired sounds vary, so a fixed seed makes a run
        // repeatable. The tests still check ranges and counts rather than the values this seed
        // happens to give.
        seedGameGenerators(17);
        // Set after the base SetUp, which supplies the player. The distances used below depend on
        // it: a crystal at 42 is accepted, one at 60 is refused as too far away.
        player->setRange(50.0f);
    }

    // A crystal resting on the floor with its centre at the distance ahead.
    RefPtr<Crystal> crystalAhead(float distance, float mass = 50.0f)
    {
        // The centre height matches the half size of 1, so the crystal spans 0 to 2 in height and
        // its near face lies at distance minus 1.
        RefPtr<Crystal> crystal = addCrystal(Vector(0.0f, 1.0f, distance), mass, Entity::BO_DYNAMIC, 1.0f);
        step();
        return crystal;
    }

    // The line of sight drops 0.3 from the eye to the given distance. For 42 it meets the near
    // face at z = 41 at a height of about 1.21, well inside the face.
    void aimAhead(float distance) { aim(Vector(0.0f, 1.5f, -3.0f), Vector(0.0f, 1.2f, distance)); }

    // Shoots at the crystal and flies until the rocket is placed; returns
    // the time of the press.
    double shootAndPlace(float distance)
    {
        aimAhead(distance);
        const double t0 = stage.time();
        walk().getInputStrategy()->pressTool(false, false, true);
        EXPECT_TRUE(player->stateIs(Pellix::STATE_ROCKET));
        // The frame limit turns a rocket that never lands into a failed expectation instead of an
        // endless loop. At greater distances the limit must still cover arming, launch and flight.
        for (int i = 0; i < 240 && rocket().getPhase() != RocketState::PHASE_PLACED; ++i)
            frame();
        EXPECT_EQ(rocket().getPhase(), RocketState::PHASE_PLACED);
        return t0;
    }

    Vector point(float time)
    {
        const float* at = rocket().getFlightPath().interpolate(time, quarn::math::Spline::INTERPOLATION_CUBIC);
        return Vector(at[0], at[1], at[2]);
    }

    std::size_t rocketsInWorld() const
    {
        // Counts entities in the world, not the state's own rocket, so it shows both that nothing
        // is added before launch and that a second shot adds no duplicate.
        return world->getEntitiesOfType(quarn::core::Identifier(rocketstate::Rocket::TYPE)).size();
    }
};

// Follows one shot on a single clock: armed at 0.5 s, launched at 0.7 s, landed one flight time
// later. Each step is checked shortly before and shortly after it is due, and the offsets all
// count from the same press, so frame rounding does not add up.
TEST_F(RocketStateTest, ShotArmsLaunchesFliesTheArcAndSticksOpen)
{
    RefPtr<Crystal> crystal = crystalAhead(42.0f);
    // Read before the shot because the counter belongs to the player's progress; only the
    // difference is checked, which should be one per launch.
    const int used = stat(PlayerProgress::STAT_ROCKET_USED);
    aimAhead(42.0f);
    const double t0 = stage.time();
    walk().getInputStrategy()->pressTool(false, false, true);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_ROCKET));
    EXPECT_EQ(rocket().getTarget(), crystal.get());
    EXPECT_EQ(PerformatablEntityLock::lockCount(crystal.get()), 1);

    runUntil(t0, 0.49);
    EXPECT_EQ(rocket().getPhase(), RocketState::PHASE_IDLE);
    runUntil(t0, 0.52);
    EXPECT_EQ(rocket().getPhase(), RocketState::PHASE_ARMED);
    runUntil(t0, 0.69);
    EXPECT_EQ(rocketsInWorld(), 0u);
    runUntil(t0, 0.72);
    ASSERT_EQ(rocket().getPhase(), RocketState::PHASE_FLYING);
    EXPECT_EQ(rocketsInWorld(), 1u);
    EXPECT_EQ(stat(PlayerProgress::STAT_ROCKET_USED) - used, 1);
    EXPECT_EQ(pending<rocketstate::RocketState::UnarmRocketTask>(), 1u);
    rocketstate::Rocket& shot = *rocket().getRocket();
    // Which model is shown is judged by its parent: the closed one hangs on the rocket's node in
    // flight, and on landing the two change places.
    EXPECT_EQ(shot.getClosedModel()->getParent(), shot.getNode());
    EXPECT_EQ(shot.getOpenModel()->getParent(), nullptr);

    // Eleven points from the launch point at 0 to the target at the
    // distance over the speed, arcing up against gravity.
    const auto& points = rocket().getFlightPath().getControlPoints();
    // Must stop the test on failure, since the first and last points are read below and an empty
    // path would have neither.
    ASSERT_EQ(points.size(), 11u);
    const Vector launch = rocket().getLaunchPoint();
    const Vector target = rocket().getTargetPoint();
    const float flight = (target - launch).length() / RocketState::DEFAULT_SPEED;
    EXPECT_NEAR(flight, 1.0f, 0.05f) << "forty units away";
    EXPECT_EQ(points.front().time, 0.0f);
    EXPECT_NEAR(points.back().time, flight, 1e-5f);
    expectNear(point(0.0f), launch);
    expectNear(point(flight), target);
    // Compared with the middle of the straight line between the ends, so a flat path would fail
    // even when launch and target differ in height.
    EXPECT_GT(point(flight * 0.5f).y, (launch.y + target.y) * 0.5f + 1.0f);

    runUntil(t0, 0.7 + flight - 0.05);
    EXPECT_EQ(rocket().getPhase(), RocketState::PHASE_FLYING);
    runUntil(t0, 0.7 + flight + 0.05);
    ASSERT_EQ(rocket().getPhase(), RocketState::PHASE_PLACED);
    // Once stuck, the rocket is a child of the crystal's node and moves with it. Its translation
    // is then in the crystal's frame, which is why it is compared with the local target point.
    EXPECT_EQ(shot.getNode()->getParent(), crystal->getNode());
    expectNear(shot.getNode()->getTranslation(), rocket().getTargetLocalPoint());
    EXPECT_EQ(shot.getOpenModel()->getParent(), shot.getNode()) << "the rocket opens";
    EXPECT_EQ(shot.getClosedModel()->getParent(), nullptr);
    EXPECT_EQ(shot.getFlyingParticles()->getOutput(), 0.0f);
}

TEST_F(RocketStateTest, IgnitionFlickersThePushIsInwardAndReleaseEnds)
{
    RefPtr<Crystal> crystal = crystalAhead(10.0f);
    shootAndPlace(10.0f);
    rocket().getInputStrategy()->releaseTool(false, false, true);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_ROCKET)) << "releasing a placed rocket does nothing";

    // A new clock, started at the ignition press, because the flicker intervals count from there
    // and not from the shot.
    const double t0 = stage.time();
    const Vector before = crystal->getBody()->position();
    rocket().getInputStrategy()->pressTool(false, false, true);
    ASSERT_EQ(rocket().getPhase(), RocketState::PHASE_BURNING);
    EXPECT_TRUE(rocket().isBurning());
    EXPECT_EQ(rocket().getEngineParticles()->getOutput(), RocketState::ENGINE_OUTPUT);
    EXPECT_EQ(rocket().getSmokeParticles()->getOutput(), RocketState::SMOKE_OUTPUT);
    EXPECT_EQ(pending<rocketstate::RocketState::ToogleRocketParticleSystemTask>(), 1u);

    // The exhaust switches every 0.1 to 0.2 s after the first 0.2 to 0.6 s.
    std::vector<double> switches;
    // Starts as true because the press has already turned the exhaust on, so the first recorded
    // switch is the one that turns it off.
    bool burning = true;
    while (stage.time() < t0 + 1.5) {
        frame();
        if (rocket().isBurning() != burning) {
            burning = rocket().isBurning();
            switches.push_back(stage.time() - t0);
            EXPECT_EQ(rocket().getEngineParticles()->getOutput(), burning ? RocketState::ENGINE_OUTPUT : 0.0f);
        }
    }
    // Even the slowest flicker gives five switches in 1.5 s: 0.6, 0.8, 1.0, 1.2 and 1.4. Stopping
    // here also guards the read of the first entry.
    ASSERT_GE(switches.size(), 5u);
    EXPECT_GE(switches[0], 0.2 - 1e-6);
    EXPECT_LE(switches[0], 0.6 + STEP);
    for (std::size_t i = 1; i < switches.size(); ++i) {
        // Switches are noticed once a frame, so a recorded time can be up to a frame late. A late
        // first reading followed by a prompt one shortens the gap by as much as STEP, and the
        // reverse lengthens it.
        EXPECT_GE(switches[i] - switches[i - 1], 0.1 - STEP);
        EXPECT_LE(switches[i] - switches[i - 1], 0.2 + STEP);
    }

    // Stuck near the middle of the near face: pushed into it.
    const Vector moved = crystal->getBody()->position() - before;
    // The near face looks towards negative z, so a push into it moves the crystal towards positive
    // z.
    EXPECT_GT(moved.z, 0.3f);
    EXPECT_LT(std::fabs(moved.x), 0.5f * moved.z);

    // Letting go while burning ends the whole use of the rocket, unlike letting go once it is
    // placed: the lock on the crystal is given back and the pending flicker task is dropped, so it
    // cannot switch the exhaust on again while the player walks.
    rocket().getInputStrategy()->releaseTool(false, false, true);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    EXPECT_EQ(rocket().getPhase(), RocketState::PHASE_IDLE);
    EXPECT_EQ(rocket().getEngineParticles()->getOutput(), 0.0f);
    EXPECT_EQ(rocket().getRocket()->getOpenModel()->getParent(), nullptr);
    EXPECT_EQ(PerformatablEntityLock::lockCount(crystal.get()), 0);
    EXPECT_EQ(pending<rocketstate::RocketState::ToogleRocketParticleSystemTask>(), 0u);
}

TEST_F(RocketStateTest, LaunchAndIgnitionSoundAndAFailedPickRefuses)
{
    const std::set<std::string> happy = {"sounds.pellix.rockethappy1", "sounds.pellix.rockethappy2"};
    const std::set<std::string> blasts = {"sounds.pellix.rocketblast1", "sounds.pellix.rocketblast2"};
    TestSounds sounds(stage, {"sounds.pellix.thatdoesntwork", "sounds.pellix.firerocket",
                              "sounds.pellix.rockethappy1", "sounds.pellix.rockethappy2",
                              "sounds.pellix.rocketblast1", "sounds.pellix.rocketblast2"});
    // Counts how many of the given sounds have started, so a test can demand exactly one of a pair
    // without knowing which was picked.
    auto startedOf = [&sounds](const std::set<std::string>& keys) {
        int count = 0;
        for (const std::string& key : sounds.started())
            count += keys.count(key) ? 1 : 0;
        return count;
    };

    // Aims steeply upwards, before any crystal exists, so the pick finds nothing.
    aim(Vector(0.0f, 1.5f, -3.0f), Vector(0.0f, 40.0f, 0.0f));
    walk().getInputStrategy()->pressTool(false, false, true);
    EXPECT_EQ(sounds.started(), std::set<std::string>{"sounds.pellix.thatdoesntwork"});
    sounds.system->removeAllControllers();

    crystalAhead(10.0f);
    shootAndPlace(10.0f);
    EXPECT_TRUE(sounds.started().count("sounds.pellix.firerocket"));
    EXPECT_EQ(startedOf(happy), 1) << "one of the two, at the rocket";
    EXPECT_EQ(startedOf(blasts), 0);
    rocket().getInputStrategy()->pressTool(false, false, true);
    EXPECT_EQ(startedOf(blasts), 1) << "a blast as the exhaust comes on";
}

TEST_F(RocketStateTest, PlacedRocketStaysWhileWalkingAndTheNextPressIgnitesIt)
{
    RefPtr<Crystal> crystal = crystalAhead(10.0f);
    shootAndPlace(10.0f);
    // Leaving the state by a direct switch, not by a release while burning, keeps the rocket stuck
    // and the crystal locked.
    player->switchToState(Pellix::STATE_WALK);
    EXPECT_EQ(rocket().getPhase(), RocketState::PHASE_PLACED);
    EXPECT_EQ(rocket().getRocket()->getNode()->getParent(), crystal->getNode());
    EXPECT_EQ(PerformatablEntityLock::lockCount(crystal.get()), 1);

    // Aimed at nothing: a placed rocket needs no target.
    aim(Vector(0.0f, 1.5f, -3.0f), Vector(0.0f, 40.0f, 0.0f));
    walk().getInputStrategy()->pressTool(false, false, true);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_ROCKET));
    EXPECT_EQ(rocket().getPhase(), RocketState::PHASE_BURNING);
    // No bubble shows that the press skipped the pick; with this aim a pick would have been
    // refused with a message.
    EXPECT_TRUE(bubbles().empty());
}

TEST_F(RocketStateTest, PressBeforePlacementRestartsTheShot)
{
    crystalAhead(42.0f);
    aimAhead(42.0f);
    double t0 = stage.time();
    walk().getInputStrategy()->pressTool(false, false, true);
    // Falls between the launch at 0.7 s and the landing at about 1.7 s, so the second press meets
    // a rocket in flight.
    runUntil(t0, 0.9);
    ASSERT_EQ(rocket().getPhase(), RocketState::PHASE_FLYING);
    rocket().getInputStrategy()->releaseTool(false, false, true);
    EXPECT_EQ(rocket().getPhase(), RocketState::PHASE_FLYING) << "releasing a flying rocket does nothing";

    t0 = stage.time();
    rocket().getInputStrategy()->pressTool(false, false, true);
    EXPECT_EQ(rocket().getPhase(), RocketState::PHASE_IDLE);
    // Only the new shot's first task may be waiting. An unarm task left over from the first shot
    // would otherwise run in the middle of the second.
    EXPECT_EQ(pending<rocketstate::RocketState::ArmRocketTask>(), 1u);
    EXPECT_EQ(pending<rocketstate::RocketState::StartRocketTask>(), 0u);
    EXPECT_EQ(pending<rocketstate::RocketState::UnarmRocketTask>(), 0u);
    runUntil(t0, 0.72);
    EXPECT_EQ(rocket().getPhase(), RocketState::PHASE_FLYING);
    EXPECT_EQ(rocketsInWorld(), 1u) << "the same rocket flies again";
    expectNear(point(0.0f), rocket().getLaunchPoint());
}

TEST_F(RocketStateTest, FlightFollowsATargetThatMovesMoreThanATenthOfASecond)
{
    RefPtr<Crystal> crystal = crystalAhead(42.0f);
    aimAhead(42.0f);
    const double t0 = stage.time();
    walk().getInputStrategy()->pressTool(false, false, true);
    runUntil(t0, 0.75);
    ASSERT_EQ(rocket().getPhase(), RocketState::PHASE_FLYING);
    // Held by reference so that the size checks below see points added during the flight, while
    // the end time is copied to keep its value from before the path grows.
    const auto& points = rocket().getFlightPath().getControlPoints();
    const float end = rocket().flightEnd();

    // 3 units is 0.075 s of flight: ignored.
    auto moveBy = [&](float dz) {
        const Vector p = crystal->getBody()->position();
        crystal->getBody()->setPosition(Vector(p.x, p.y, p.z + dz));
        // Stops any motion the crystal has, so that it stays where it was put and the distances
        // below hold.
        crystal->getBody()->setLinearVelocity(Vector(0.0f, 0.0f, 0.0f));
        // The node follows its body at the end of a frame; the state sees
        // it in the next.
        frame(2);
    };
    moveBy(3.0f);
    EXPECT_EQ(points.size(), 11u);
    // The offset is measured from the end of the path, not from the last position: 3 + 3 = 6 units
    // at 40 units a second is 0.15 s, over the tenth of a second that is tolerated.
    moveBy(3.0f);
    ASSERT_EQ(points.size(), 12u) << "6 units from where the path ends";
    const Vector moved = rocket().getTargetPoint();
    // The added point comes after the old last one, at index 10, by the time needed to cover the
    // gap between them at flight speed, here about 0.15 s more.
    EXPECT_NEAR(points.back().time, end + (moved - Vector(points[10].values[0], points[10].values[1],
                                                          points[10].values[2])).length() / RocketState::DEFAULT_SPEED,
                1e-4f);
    expectNear(Vector(points.back().values[0], points.back().values[1], points.back().values[2]), moved);
    for (int i = 0; i < 240 && rocket().getPhase() != RocketState::PHASE_PLACED; ++i)
        frame();
    EXPECT_EQ(rocket().getRocket()->getNode()->getParent(), crystal->getNode()) << "it lands on the moved target";
}

TEST_F(RocketStateTest, RefusalsTellWhy)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        std::vector<std::string> bubbles;
        bool refusalWalks; // the failed pick switches to walking
    };
    const Case cases[] = {
        {"five items: the rocket is the sixth",
         [this] { player->getPlayerProgress()->editItems().resize(Items::ROCKET); },
         {"showBubbleText(pellix, I have to find my rocket first!, 1.5)"}, false},
        {"no tool", [this] { player->getPlayerProgress()->setItem(Items::TOOL, false); },
         {"showBubbleText(pellix, I have to find my tools first!, 1.5)"}, true},
        {"nothing ahead", [this] { aim(Vector(0.0f, 1.5f, -3.0f), Vector(0.0f, 40.0f, 0.0f)); },
         {"showBubbleText(radio, You selected nothing to rocketize!, 2)"}, true},
        {"a stone that refuses", [this] { crystalAhead(10.0f)->setCantRocketizeText("Not this one!"); },
         {"showBubbleText(radio, Not this one!, 2)"}, true},
        {"beyond the range", [this] { crystalAhead(60.0f); },
         {"showBubbleText(radio, That's too far away!, 2)"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the stage for each case, so missing items, crystals and bubbles from one case
        // do not leak into the next. The arranging functions reach the player through the fixture
        // when called, so they act on the new one.
        TearDown();
        SetUp();
        // Comes before arranging because one case replaces this aim. For the crystal at 60 the
        // line has sunk to a height of about 0.07 at its near face; placed a few units further,
        // the floor would be hit first.
        aimAhead(10.0f);
        c.arrange();
        walk().getInputStrategy()->pressTool(false, false, true);
        EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
        // Compares the whole list, so a second message fails too. The first two cases place no
        // crystal, yet expect only the message about the missing item.
        EXPECT_EQ(bubbles(), c.bubbles);
        EXPECT_EQ(rocket().getTarget(), nullptr);
        EXPECT_EQ(rocketsInWorld(), 0u);
    }
}

TEST_F(RocketStateTest, TargetAtTheLaunchPointStillFliesAFrame)
{
    // The first build is there to obtain a launch point, which then becomes the target for the
    // second build, giving a path of no length.
    rocket().buildFlightPath();
    const Vector launch = rocket().getLaunchPoint();
    rocket().setTargetPoint(launch);
    rocket().buildFlightPath();
    const auto& points = rocket().getFlightPath().getControlPoints();
    ASSERT_EQ(points.size(), 11u);
    // With a flight time of distance over speed alone, all eleven times would be zero; the minimum
    // flight time keeps them apart, so that interpolation between neighbours stays finite.
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_GT(points[i].time, points[i - 1].time);
    EXPECT_FLOAT_EQ(points.back().time, RocketState::MINIMUM_FLIGHT_TIME);
    for (float t : {0.0f, 0.005f, 0.01f, RocketState::MINIMUM_FLIGHT_TIME, 0.1f}) {
        const Vector p = point(t);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << t;
    }
    expectNear(point(RocketState::MINIMUM_FLIGHT_TIME), launch);
}

TEST_F(RocketStateTest, PushIsCentralWithin45DegreesOfTheInwardNormalAndSpinIsCapped)
{
    RefPtr<Crystal> crystal = crystalAhead(10.0f);
    shootAndPlace(10.0f);
    rocket().getInputStrategy()->pressTool(false, false, true);
    ASSERT_EQ(rocket().getPhase(), RocketState::PHASE_BURNING);
    expectNear(rocket().getTargetLocalNormal(), Vector(0.0f, 0.0f, -1.0f));
    struct Case
    {
        Vector at;
        float k; // the share of the position the push acts at
    };
    // The sine of the angle between the position and the face normal: for (0.9, 0.9, -1) the
    // sideways part squared is 1.62 and the whole 2.62, giving about 0.786 at 52 degrees. The
    // position (0.5, 0.5, -1) lies at about 35 degrees, under the 45 degree limit, so its share is
    // zero.
    const float corner = std::sqrt(1.62f) / std::sqrt(2.62f);
    for (const Case& c : {Case{Vector(0.0f, 0.0f, -1.0f), 0.0f}, Case{Vector(0.5f, 0.5f, -1.0f), 0.0f},
                          Case{Vector(0.9f, 0.9f, -1.0f), corner}}) {
        SCOPED_TRACE(c.at.x);
        // Moves the stuck rocket by hand within the crystal's frame. No frame runs between the
        // cases, so the crystal does not turn and the inward direction stays positive z.
        rocket().getRocket()->getNode()->setTranslation(c.at);
        rocket().applyThrust();
        EXPECT_EQ(rocket().getForce().getBody(), crystal->getBody());
        expectNear(rocket().getForce().getDirection(), Vector(0.0f, 0.0f, 1.0f));
        expectNear(rocket().getForce().getOffsetPoint(), c.at * c.k);
    }
    crystal->getBody()->setAngularVelocity(Vector(0.0f, 6.0f, 8.0f));
    rocket().applyThrust();
    // A spin of length 10 comes out with length 4 and the same axis: 6 and 8 are both scaled by
    // 0.4.
    expectNear(crystal->getBody()->angularVelocity(), Vector(0.0f, 2.4f, 3.2f));
}

TEST_F(RocketStateTest, PlacedRocketStandsOnSidesAndKeepsItsFlightOnTopsAndBottoms)
{
    struct Case
    {
        const char* what;
        Vector from;
        Vector at;
        bool turned;
    };
    const Case cases[] = {
        {"a side face", Vector(0.0f, 1.5f, -3.0f), Vector(0.0f, 1.2f, 10.0f), true},
        {"a top face", Vector(0.0f, 8.0f, 6.0f), Vector(0.0f, 2.0f, 10.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        addBlock(Vector(0.0f, 1.0f, 10.0f), 1.0f, 1.0f, 1.0f);
        step();
        aim(c.from, c.at);
        walk().getInputStrategy()->pressTool(false, false, true);
        quarn::math::Quaternion flying;
        for (int i = 0; i < 240 && rocket().getPhase() != RocketState::PHASE_PLACED; ++i) {
            // Overwritten on every frame in flight and read before stepping, so after the loop it
            // holds the last rotation before the rocket was placed.
            if (rocket().getPhase() == RocketState::PHASE_FLYING)
                flying = rocket().getRocket()->getNode()->getRotation();
            frame();
        }
        ASSERT_EQ(rocket().getPhase(), RocketState::PHASE_PLACED);
        const Vector normal = rocket().getTargetLocalNormal();
        const quarn::math::Quaternion expected =
            c.turned ? rocketstate::Rocket::noseAlong(Vector(normal.x, normal.y, normal.z)) : flying;
        const quarn::math::Quaternion& q = rocket().getRocket()->getNode()->getRotation();
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1 instead of the single components.
        EXPECT_NEAR(std::fabs(q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w), 1.0f,
                    1e-4f);
    }
}

TEST(RocketHeadingTest, TurnsTheShortWayAndNeverOvershoots)
{
    const float pi = std::numbers::pi_v<float>;
    struct Case
    {
        const char* what;
        float heading;
        float target;
        float turn;
        float expected;
    };
    // The last case shows that the result is not wrapped back into one turn: from 6.0 to 0.2 the
    // short way is 0.2 + 6.283 - 6.0 = 0.483 forwards, giving 6.483. In the third case the short
    // way is backwards, and the turn limit cuts it to 0.5.
    const Case cases[] = {
        {"lands on a near target", 0.0f, 0.1f, 1.0f, 0.1f},
        {"a step towards a far one", 0.0f, 1.0f, 0.2f, 0.2f},
        {"just over pi turns the negative way", 0.0f, pi + 0.05f, 0.5f, -0.5f},
        {"a negative target the short way", 0.0f, -0.1f, 1.0f, -0.1f},
        {"across the full turn", 6.0f, 0.2f, 1.0f, 6.0f + (0.2f + 2.0f * pi - 6.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(rocketstate::RocketAnimationStrategy::turnHeading(c.heading, c.target, c.turn), c.expected,
                    1e-5f);
    }
}

} // namespace quarn::pebblewick::pellix::test
