/*
 * Drives a walking player on a physics stage through simulated keys, mouse and stick, and checks
 * what the walk does with them: heading, dust, pushes, kicks, tool switches, camera and reticle.
 * Most tests build a floor and a player, run some frames so that the player stands, then give
 * input and compare positions, speeds or state after further frames. Where a whole frame would
 * disturb the values under test, the camera or the physics step is called directly instead. Tests
 * that loop over cases either restore the values they changed or rebuild the whole fixture for
 * each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "apps/pebblewick/actor/actoreffectcontroller.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/pellix/mannerofdeath.h"
#include "apps/pebblewick/pellix/avoidselfcollision.h"
#include "apps/pebblewick/pellix/dynamicstaticalcollision.h"
#include "apps/pebblewick/pellix/walkanimationstrategy.h"
#include "apps/pebblewick/pellix/walkvelocity.h"
#include "quarn/physics/rayintersector.h"
#include "tests/apps/pebblewick/pellix/walktestsupport.h"

namespace quarn::pebblewick::pellix::test {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The horizontal part of a vector, normalised.
Vector flat(const Vector& v)
{
    Vector f(v.x, 0.0f, v.z);
    f.normalize();
    return f;
}

// The camera's view turned by the angle about the up axis, in the plane.
Vector turned(const Vector& view, float angle)
{
    // The view is flattened before the turn, so a camera that looks down does not shorten or tilt
    // the result.
    return flat(quarn::math::Quaternion(Vector(0.0f, 1.0f, 0.0f), angle).rotate(flat(view)));
}

using quarn::pebblewick::Crystal;

using WalkStateTest = WalkFixture;

TEST_F(WalkStateTest, KeysWalkRelativeToTheCameraAndTheModelFacesTheWay)
{
    addFloor();
    addPlayer();
    frame(10);
    // The mouse turns the camera a quarter round first.
    mouse->moveRelative(int(std::lround(PI / 2 / input->getMouseSensitivity())), 0);
    frame(10);
    // Taken once, before any key is pressed: all four directions are measured against this view.
    const Vector view = flat(stage.camera().direction());
    // With the view still along z, a walk that ignored the camera could pass; the quarter turn
    // rules that out.
    ASSERT_GT(std::fabs(view.x), 0.9f) << "the camera looks along x now";

    struct Case
    {
        int key;
        float turn; // of the walk from the camera's view, about the up axis
    };
    // Up cross view points left: for a view along (1, 0, 0) it gives (0, 0, -1).
    const Vector left = flat(Vector(0.0f, 1.0f, 0.0f).cross(view));
    for (const Case& c : {Case{'w', 0.0f}, Case{'s', PI}, Case{'a', 0.0f}, Case{'d', 0.0f}}) {
        // The turn in the table counts only for 'w' and 's'; the side keys take their direction
        // from the left vector.
        const Vector expected = c.key == 'a' ? left : c.key == 'd' ? -left : turned(view, c.turn);
        const Vector from = position();
        keyboard->keyDown(c.key);
        frame(30);
        keyboard->keyUp(c.key);
        frame(12);
        const Vector moved = position() - from;
        SCOPED_TRACE(std::string(1, char(c.key)));
        // The way must be long enough for its direction to mean something before the angle is
        // compared.
        EXPECT_GT(Vector(moved.x, 0.0f, moved.z).length(), 1.0f);
        EXPECT_LT(flat(moved).angle(expected), 0.05f);
        // The model's forward axis points where it went.
        const quarn::math::Quaternion facing = player->getNode()->getRotation() * player->getScene()->getRotation();
        // The node's rotation times the scene's gives the facing, so a turn held by either of them
        // counts.
        EXPECT_LT(flat(facing.rotate(Vector(0.0f, 0.0f, 1.0f))).angle(expected), 0.05f);
    }
}


// The walk dust follows the speed the player walks at: standing raises
// none, walking on the ground does (the character's own velocity holds
// only its rise and fall, which is nothing on flat ground).
TEST_F(WalkStateTest, WalkingOnTheGroundRaisesDustAndStandingNone)
{
    addFloor();
    addPlayer();
    frame(10);
    ActorEffectController* effects = player->getEffectController();
    ASSERT_NE(effects, nullptr);
    EXPECT_LT(effects->getSpeed(), 0.1f) << "standing";
    keyboard->keyDown('w');
    frame(30);
    EXPECT_TRUE(effects->isActive());
    EXPECT_GT(effects->getSpeed(), 1.0f) << "walking on the floor";
    // The effect must have the speed along the ground, so it is compared with the planar movement
    // and not with the character's velocity.
    EXPECT_NEAR(effects->getSpeed(), character().planarMovement().length(), 0.1f);
    keyboard->keyUp('w');
    frame(30);
    EXPECT_LT(effects->getSpeed(), 0.1f) << "stopped again";
}

class WalkTurnTest : public WalkFixture
{
protected:
    // Gives the heading after each frame. The values are not wrapped here, so the tests can tell a
    // turn the short way from one the long way.
    std::vector<float> hold(int frames)
    {
        std::vector<float> result;
        for (int i = 0; i < frames; ++i) {
            frame();
            result.push_back(player->getHeading());
        }
        return result;
    }
};

// For each side key the player first runs diagonally backwards, then the side key is released
// while 's' stays down, which leaves an eighth of a circle to turn. The stick then has to make a
// larger turn within a single frame.
TEST_F(WalkTurnTest, KeysTurnAtFourPiPerSecondTheShortWayEitherWayTheStickAtOnce)
{
    addFloor();
    addPlayer();
    frame(10);
    // The largest turn a key may cause in one frame, with a little room for rounding.
    const float limit = float(STEP) * walkstate::WalkAnimationStrategy::KEY_TURN_RATE + 1e-4f;
    std::vector<float> turns;
    for (int sideKey : {'d', 'a'}) {
        SCOPED_TRACE(std::string("backwards and ") + char(sideKey));
        keyboard->keyDown('s');
        keyboard->keyDown(sideKey);
        hold(40);
        const float diagonal = player->getHeading();
        // The remainder brings the heading into the range from -pi to pi, and the absolute value
        // drops the side, so one check serves both keys.
        EXPECT_NEAR(std::fabs(std::remainder(diagonal, 2.0f * PI)), 3.0f * PI / 4.0f, 1e-3f);

        // Straight back is a quarter of pi further round the short way; the
        // long way would be seven quarters.
        keyboard->keyUp(sideKey);
        // Twelve frames are more than the turn needs, so the last entry is the heading it settled
        // at.
        const std::vector<float> turn = hold(12);
        float last = diagonal;
        int turning = 0;
        for (float heading : turn) {
            EXPECT_LE(std::fabs(heading - last), limit);
            // Both factors have the same sign as long as the step goes towards the final heading;
            // a step back would make the product negative.
            EXPECT_GE((heading - last) * (turn.back() - diagonal), 0.0f) << "one way only";
            // Counts the frames in which the heading really changed; the comparison adds 1 or 0.
            turning += std::fabs(heading - last) > 1e-5f;
            last = heading;
        }
        // Compared without the remainder on purpose: a turn the long way would end at the same
        // direction, but show here as 7 pi / 4.
        EXPECT_NEAR(std::fabs(turn.back() - diagonal), PI / 4.0f, 1e-3f);
        EXPECT_NEAR(std::fabs(std::remainder(turn.back(), 2.0f * PI)), PI, 1e-3f);
        // A quarter over a fifteenth is 3.75, so there are three full steps and a shorter fourth
        // that stops at the target.
        EXPECT_EQ(turning, 4) << "a quarter of pi at a fifteenth of pi per frame";
        turns.push_back(turn.back() - diagonal);
        keyboard->keyUp('s');
        frame(20);
    }
    ASSERT_EQ(turns.size(), 2u);
    // One turn goes from 3 pi / 4 up to pi and the other from -3 pi / 4 down to -pi, so their
    // product is negative.
    EXPECT_LT(turns[0] * turns[1], 0.0f) << "the other side turns the other way";

    // The stick turns the model to where it points in one frame.
    const float before = player->getHeading();
    setAxes({1.0, 0.0});
    frame();
    EXPECT_NEAR(std::fabs(std::remainder(player->getHeading(), 2.0f * PI)), PI / 2.0f, 1e-3f);
    // From straight back to the side is pi / 2, seven and a half times what a key may turn in a
    // frame.
    EXPECT_GT(std::fabs(std::remainder(player->getHeading() - before, 2.0f * PI)), limit);
    EXPECT_EQ(walk().getInputStrategy()->getDevice(), strategies::InputStrategy::DEVICE_PAD);
}


class WalkPushTest : public WalkFixture
{
protected:
    // The player's mean speed over the ground for some frames; physics
    // steps at its own interval, so one frame alone says little.
    float groundSpeed(int frames)
    {
        const Vector from = position();
        frame(frames);
        const Vector moved = position() - from;
        // The distance is taken straight from start to end with height left out, so a detour on
        // the way would read as a lower speed.
        return Vector(moved.x, 0.0f, moved.z).length() / float(frames * STEP);
    }
};

// The stone weighs four times the kick limit, so running into it can only push. The test goes
// through three stretches: the run before contact, the push itself, and the time after stepping
// back while the lock runs out.
TEST_F(WalkPushTest, AHeavyStoneAheadIsPushedAtTheSlowedSpeedAndLockedUntilTheDurationPasses)
{
    addFloor();
    addPlayer();
    RefPtr<Crystal> stone = addCrystal(Vector(0.0f, 0.5f, 4.0f), 4.0f * KICK_MAXIMUM_MASS);
    frame(10);
    keyboard->keyDown('w');
    frame(20);
    // The first twenty frames bring the player up to speed and the next twenty are measured. The
    // empty locks and the resting stone below confirm that contact has not been made yet.
    EXPECT_NEAR(groundSpeed(20), RUN_SPEED, 0.05f * RUN_SPEED) << "running before the stone";
    EXPECT_TRUE(walk().getLocks().empty());
    EXPECT_LT(stone->getBody()->linearVelocity().length(), 0.1f);

    frame(10);
    // Read before groundSpeed, which runs the thirty frames itself; the stone's way and the
    // player's then cover the same time.
    const Vector stoneFrom = stone->getBody()->position();
    const float pushing = groundSpeed(30);
    const Vector stoneMoved = stone->getBody()->position() - stoneFrom;
    EXPECT_NEAR(pushing, RUN_SPEED * SLOW_DOWN, 0.05f * RUN_SPEED) << "slowed while pushing";
    EXPECT_NEAR(stoneMoved.z / float(30 * STEP), pushing, 0.05f * RUN_SPEED) << "the stone keeps ahead";
    EXPECT_LT(std::fabs(stoneMoved.x), 0.05f);
    // Zero is the value before the first kick.
    EXPECT_EQ(walk().getLastKickTime(), 0.0) << "too heavy to kick";

    // Many frames of pushing the same stone leave one lock, not one for each frame.
    ASSERT_EQ(walk().getLocks().size(), 1u);
    EXPECT_EQ(walk().getLocks()[0].lock.getEntity(), stone.get());
    EXPECT_FALSE(stone->isPerformatable()) << "the performator leaves it alone while pushed";

    // Stepping back, the lock holds for its duration after the last push.
    keyboard->keyUp('w');
    keyboard->keyDown('s');
    frame(6);
    keyboard->keyUp('s');
    ASSERT_TRUE(walk().getLocks().size() == 1u);
    // The lock's time is that of the last push, so the duration counts from there and not from the
    // first contact.
    const double lastPush = walk().getLocks()[0].time;
    // The loop stops a step before the lock's end, so each check inside it falls while the lock
    // must still hold.
    while (stage.time() < lastPush + LOCK_DURATION - STEP) {
        frame();
        ASSERT_FALSE(stone->isPerformatable()) << "at " << stage.time() - lastPush;
    }
    // The loop leaves off at most one step before the end, so two more frames are sure to pass it.
    frame(2);
    EXPECT_TRUE(stone->isPerformatable());
    EXPECT_TRUE(walk().getLocks().empty());
}

// A lock must not outlast the walk: once another state has taken over, the stone has to be free at
// once, without waiting for the lock's duration.
TEST_F(WalkPushTest, LeavingTheWalkDropsEveryLock)
{
    addFloor();
    addPlayer();
    RefPtr<Crystal> stone = addCrystal(Vector(0.0f, 0.5f, 1.5f), 4.0f * KICK_MAXIMUM_MASS);
    keyboard->keyDown('w');
    frame(40);
    // The stone has to be locked before the switch, or the checks after it would prove nothing.
    ASSERT_FALSE(stone->isPerformatable());
    mouse->buttonDown(0);
    frame();
    EXPECT_EQ(toolState(Pellix::STATE_AIM).entries, 1) << "the laser switches to aiming";
    EXPECT_TRUE(stone->isPerformatable());
    EXPECT_TRUE(walk().getLocks().empty());
}

TEST_F(WalkPushTest, AStoneUnderfootIsNotPushed)
{
    addFloor();
    RefPtr<Crystal> underfoot = addCrystal(Vector(0.0f, 0.5f, 0.0f), 10.0f * KICK_MAXIMUM_MASS, Entity::BO_DYNAMIC, 1.0f);
    // The start is just above a surface at height 1 and behind the stone's centre, so walking
    // along z leads across the stone.
    addPlayer(Vector(0.0f, 1.0f + STAND_HEIGHT + 0.02f, -0.5f));
    frame(20);
    const Vector from = underfoot->getBody()->position();
    keyboard->keyDown('w');
    frame(40);
    EXPECT_GT(position().z, 1.5f) << "walked over the stone and off it";
    EXPECT_TRUE(walk().getLocks().empty());
    EXPECT_TRUE(underfoot->isPerformatable());
    // The distance also shows a push whose lock had already gone by the time the locks are looked
    // at.
    EXPECT_LT((underfoot->getBody()->position() - from).length(), 0.05f);
}

// The probes' filter: loose level pieces only.
TEST_F(WalkPushTest, ProbesSeeOnlyDynamicStaticals)
{
    addFloor();
    addPlayer();
    struct Case
    {
        const char* what;
        RefPtr<Entity> entity;
        bool accepted;
    };
    RefPtr<quarn::pebblewick::Statical> piece = new quarn::pebblewick::Statical;
    piece->setNode(quarn::pebblewick::test::boxNode(Vector(9.0f, 0.5f, 0.0f), 0.5f, "piece").get());
    piece->setBodyBehavior(Entity::BO_DYNAMIC);
    world->addEntity(piece.get());
    // The cases differ in one trait at a time: the two crystals in whether they are loose, the
    // loose statical and the loose box in their kind. The player's own body must be refused as
    // well.
    const Case cases[] = {
        {"a loose crystal", addCrystal(Vector(3.0f, 0.5f, 0.0f), 5.0f), true},
        {"a fixed crystal", addCrystal(Vector(6.0f, 0.5f, 0.0f), 5.0f, Entity::BO_STATIC), false},
        {"a loose statical", piece, true},
        {"a loose box of another kind", addBox(Vector(-3.0f, 0.5f, 0.0f)), false},
        {"the player", player, false},
    };
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new probe for each case, so that contacts of the one before are not counted.
        walkstate::DynamicStaticalCollision probe(world);
        // The sphere starts at the body's own position, so it is bound to overlap it. The pieces
        // stand three apart and a radius of 0.25 does not reach a neighbour.
        stage.space().sphereTest(probe, c.entity->getBody()->position(), 0.25f);
        EXPECT_EQ(!probe.results().empty(), c.accepted);
        for (const auto& contact : probe.results())
            EXPECT_EQ(contact.body, c.entity->getBody());
    }
}


// Supplies pebbles light enough to be kicked and a way to record when kicks happen while the
// pebbles are held in place.
class WalkKickTest : public WalkFixture
{
protected:
    // A light round stone on the floor, its centre at its own radius.
    RefPtr<Crystal> addPebble(float x, float z)
    {
        RefPtr<Crystal> pebble = new Crystal;
        quarn::objects::NodeRefPtr node = new quarn::objects::Node(quarn::pebblewick::test::rockMesh(10, 6, 0.35f, 3).get());
        node->setName("pebble");
        node->setTranslation(Vector(x, 0.35f, z));
        pebble->setNode(node.get());
        pebble->setBodyBehavior(Entity::BO_DYNAMIC);
        // A quarter of the limit, so that the mass never stands in the way of a kick.
        pebble->setMass(0.25f * KICK_MAXIMUM_MASS);
        world->addEntity(pebble.get());
        return pebble;
    }

    // The world times of the kicks in the coming frames, the pebbles held
    // where they are at the start of each.
    std::vector<double> kicks(int frames, const std::vector<RefPtr<Crystal>>& pebbles)
    {
        std::vector<Vector> places;
        for (const RefPtr<Crystal>& pebble : pebbles)
            places.push_back(pebble->getBody()->position());
        // A kick is noticed by the change of the state's last kick time across a frame, so several
        // pebbles kicked in the same frame count as one kick.
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            for (std::size_t k = 0; k < pebbles.size(); ++k) {
                quarn::physics::Body& body = *pebbles[k]->getBody();
                // Place, orientation and both velocities are all put back, so neither a kick nor a
                // bump from the player carries over into the next frame.
                body.setPosition(places[k]);
                body.setOrientation(quarn::math::Quaternion());
                body.setLinearVelocity(Vector(0.0f, 0.0f, 0.0f));
                body.setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
            }
            const double before = walk().getLastKickTime();
            frame();
            if (walk().getLastKickTime() != before)
                times.push_back(walk().getLastKickTime());
        }
        return times;
    }
};

// The forward speed must lie around 2n, the upward speed around n, and each may be off by 0.75n.
// For n = 4 that allows 5 to 11 forward, 1 to 7 upward and up to 3 to either side.
TEST_F(WalkKickTest, ALightStoneRunIntoFliesOffAtTwiceTheSpeed)
{
    addFloor();
    addPlayer();
    RefPtr<Crystal> pebble = addPebble(0.0f, 4.0f);
    frame(40);
    keyboard->keyDown('w');
    // Stops in the very frame of the kick, before friction or a second contact can change the
    // pebble's velocity; 120 frames without a kick end the loop and fail the check below.
    for (int i = 0; i < 120 && walk().getLastKickTime() == 0.0; ++i)
        frame();
    ASSERT_NE(walk().getLastKickTime(), 0.0) << "kicked";
    const float n = walkstate::walkVelocity(character()).length();
    // All bounds below scale with n, so a player that had almost stopped would make them
    // meaningless.
    EXPECT_GT(n, 0.5f * RUN_SPEED);
    const Vector v = pebble->getBody()->linearVelocity();
    EXPECT_GE(v.z, 1.25f * n - 0.01f);
    EXPECT_LE(v.z, 2.75f * n + 0.01f);
    EXPECT_GE(v.y, 0.25f * n - 0.01f) << "and upwards";
    EXPECT_LE(v.y, 1.75f * n + 0.01f);
    EXPECT_LE(std::fabs(v.x), 0.75f * n + 0.01f);
    EXPECT_TRUE(pebble->isPerformatable()) << "kicked, not pushed";
}

TEST_F(WalkKickTest, AStoneAtTheFeetIsKickedAtMostEveryHalfSecond)
{
    addFloor();
    addPlayer();
    // Two pebbles against the foot probe of a player standing still: a kick
    // at no speed leaves them where they are, so each frame could kick.
    const std::vector<double> times = kicks(150, {addPebble(-0.3f, 0.62f), addPebble(0.3f, 0.62f)});
    ASSERT_GE(times.size(), 3u);
    // The last kick time starts at zero, so even the first kick has to wait out the interval from
    // the start of the clock.
    EXPECT_GT(times[0], walkstate::WalkState::KICK_INTERVAL);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GT(times[i] - times[i - 1], walkstate::WalkState::KICK_INTERVAL);
        // The interval must be exceeded and kicks fall on frames, so a kick can come up to a step
        // late; the extra half step is room for rounding.
        EXPECT_LT(times[i] - times[i - 1], walkstate::WalkState::KICK_INTERVAL + 1.5 * STEP) << "as soon as allowed";
    }
}

class WalkToolTest : public WalkFixture
{
};

// Each case brings the player into one movement state, presses one control and looks at which tool
// state was entered after a single frame.
TEST_F(WalkToolTest, ToolsSwitchOnTheGroundAndInTheAirButNotWhileSliding)
{
    struct Case
    {
        const char* what;
        bool slope;
        bool jump;
        int control; // a key, or a mouse button below 3
        int state;   // entered, or -1 for none
    };
    const Case cases[] = {
        {"laser on the ground", false, false, 0, Pellix::STATE_AIM},
        {"rope on the ground", false, false, 2, Pellix::STATE_ROPE},
        {"rocket on the ground", false, false, 'e', Pellix::STATE_ROCKET},
        {"laser in a jump", false, true, 0, Pellix::STATE_AIM},
        {"laser sliding down a steep slope", true, false, 0, -1},
        {"rocket sliding down a steep slope", true, false, 'e', -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is already set up when the test begins, so each case takes it down first and
        // builds a new world; the last one is taken down by the test framework.
        TearDown();
        SetUp();
        if (c.slope) {
            addRamp(Vector(0.0f, 0.0f, 0.0f), 0.9f);
            addPlayer(Vector(0.0f, 2.5f, 0.0f));
            int frames = 0;
            // Gives the player up to 60 frames to land and start sliding; the check after the loop
            // tells a slide from a timeout.
            while (character().getMovementState() != quarn::physics::CharacterController::MS_SLIDING && ++frames < 60)
                frame();
            ASSERT_EQ(character().getMovementState(), quarn::physics::CharacterController::MS_SLIDING);
            // Nor does the slide steer.
            const float rotation = character().getCurrentRotation();
            // The camera is turned a radian away from the character, so any steering during the
            // slide would show as a changed rotation.
            walkCamera().setYaw(rotation + 1.0f);
            keyboard->keyDown('a');
            frame();
            keyboard->keyUp('a');
            EXPECT_EQ(character().getCurrentRotation(), rotation);
            EXPECT_EQ(character().getSideInput(), 0.0f);
        } else {
            addFloor();
            addPlayer();
            frame(10);
        }
        if (c.jump) {
            keyboard->keyDown(' ');
            frame(3);
            ASSERT_EQ(character().getMovementState(), quarn::physics::CharacterController::MS_RISING);
        }
        // Mouse buttons are 0 to 2 and the key codes used here are far above that, such as 101 for
        // 'e', so one number can name either.
        if (c.control < 3)
            mouse->buttonDown(c.control);
        else
            keyboard->keyDown(c.control);
        frame();
        // All three tools are looked at, so entering the wrong one fails as well as entering none.
        for (int index : {Pellix::STATE_AIM, Pellix::STATE_ROPE, Pellix::STATE_ROCKET})
            EXPECT_EQ(toolState(index).entries, index == c.state ? 1 : 0) << index;
        EXPECT_EQ(player->stateIs(Pellix::STATE_WALK), c.state < 0);
    }
}

TEST_F(WalkToolTest, ReleasingJumpEndsTheRiseHold)
{
    addFloor();
    addPlayer();
    frame(10);
    keyboard->keyDown(' ');
    frame(3);
    // The key must be released while the player still rises; otherwise the hold might have ended
    // by itself.
    ASSERT_EQ(character().getMovementState(), quarn::physics::CharacterController::MS_RISING);
    EXPECT_TRUE(character().isJumpHeld());
    keyboard->keyUp(' ');
    frame();
    EXPECT_FALSE(character().isJumpHeld());
}

class WalkCameraTest : public WalkFixture
{
};

// The zoom follows the character's speed; without a run speed or a jump
// impulse to measure by it keeps its last value instead of turning NaN.
TEST_F(WalkCameraTest, ZoomFollowsSpeedAndKeepsItsValueWithoutAMeasure)
{
    using MS = quarn::physics::CharacterController;
    addFloor();
    addPlayer();
    frame();
    struct Case
    {
        const char* what;
        MS::MovementState mode;
        float run;
        Vector velocity; // vertical, as the physics character keeps it
        float runSpeed;
        float impulse;
        float expected;
    };
    // No case that computes a zoom expects 0.9, so a kept value cannot be mistaken for a computed
    // one.
    constexpr float KEEP = 0.9f;
    const float S = RUN_SPEED, J = JUMP_IMPULSE;
    // On the ground the zoom is the speed over the run speed but not below 0.5: 0.25 S gives 0.5
    // and 0.8 S backwards gives 0.8. In the air the jump impulse is the measure: rising at 0.8 S
    // while running at 0.6 S has the length S, and over an impulse of S that is 1. At 0.3 J in the
    // air the zoom stays as it was.
    const Case cases[] = {
        {"standing", MS::MS_GROUNDED, 0.0f, Vector(0, 0, 0), S, J, 0.5f},
        {"running", MS::MS_GROUNDED, S, Vector(0, 0, 0), S, J, 1.0f},
        {"walking slowly", MS::MS_GROUNDED, 0.25f * S, Vector(0, 0, 0), S, J, 0.5f},
        {"walking back", MS::MS_GROUNDED, -0.8f * S, Vector(0, 0, 0), S, J, 0.8f},
        {"sliding", MS::MS_SLIDING, 0.7f * S, Vector(0, 0, 0), S, J, 0.7f},
        {"falling fast", MS::MS_FALLING, 0.0f, Vector(0, -0.75f * J, 0), S, J, 0.75f},
        {"rising and running", MS::MS_RISING, 0.6f * S, Vector(0, 0.8f * S, 0), S, S, 1.0f},
        {"at the top of a jump", MS::MS_RISING, 0.0f, Vector(0, 0.3f * J, 0), S, J, KEEP},
        {"falling without a jump impulse", MS::MS_FALLING, 0.0f, Vector(0, -5, 0), S, 0.0f, KEEP},
        {"at rest in the air without a jump impulse", MS::MS_FALLING, 0.0f, Vector(0, 0, 0), S, 0.0f, KEEP},
        {"standing without a run speed", MS::MS_GROUNDED, 0.0f, Vector(0, 0, 0), 0.0f, J, KEEP},
        {"running without a run speed", MS::MS_GROUNDED, 3.0f, Vector(0, 0, 0), 0.0f, J, KEEP},
    };
    walkstate::WalkCameraStrategy& camera = walkCamera();
    // A level view keeps the pitch's share out of the table; it is checked on its own afterwards.
    camera.setPitch(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The values are set by hand and only the camera is updated, since a whole frame would let
        // the physics change them.
        character().setMovementState(c.mode);
        character().setRun(c.run);
        character().setStrafe(0.0f);
        character().setVelocity(c.velocity);
        character().setRunSpeed(c.runSpeed);
        character().setJumpImpulse(c.impulse);
        camera.setZoom(KEEP);
        camera.update(0.0, STEP);
        EXPECT_TRUE(std::isfinite(camera.getZoom()));
        EXPECT_NEAR(camera.getZoom(), c.expected, 1e-4f);
    }

    // Looking down draws the camera in by the pitch over the boom.
    character().setMovementState(MS::MS_GROUNDED);
    character().setRun(S);
    character().setRunSpeed(S);
    camera.setPitch(0.6f);
    camera.update(0.0, STEP);
    const float boom = (camera.getEye() - camera.getPivot()).length();
    // Running at full speed gives the 1. With a boom of 4, for example, the pitch adds 0.175 *
    // 0.565 / 4, about 0.025.
    EXPECT_NEAR(camera.getZoom(), 1.0f + 0.175f * std::sin(0.6f) / boom, 1e-4f);

    // Through the camera controller a frame later the camera stands where
    // it stood, as a number.
    character().setJumpImpulse(0.0f);
    // High above the floor the player is in the air for all five frames, which without a jump
    // impulse is the case that has no measure.
    character().warp(Vector(0.0f, 30.0f, 0.0f));
    frame(5);
    const Vector at = stage.camera().translationAbsolute();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_TRUE(std::isfinite(camera.getZoom()));
}

// Mouse look is linear in the movement; the stick's deflection goes
// through a curve scaled to the frame.
TEST_F(WalkCameraTest, LookTurnsTheCameraByMouseLinearlyAndByStickAlongTheCurve)
{
    addFloor();
    addPlayer();
    frame();
    const float sensitivity = 0.01f;
    // The curve for a deflection of 0.5: 0.5 to the power 2.8 is about 0.144, times 1.2 about
    // 0.172. The last factor is 1 at 60 frames a second and scales with the step.
    const float stick = std::pow(0.5f, 2.8f) * 1.2f * float(STEP * 60.0);
    struct Case
    {
        const char* what;
        float x, y;
        bool invert;
        int device;
        float yaw, pitch; // expected changes
    };
    // The mouse gives movement times sensitivity: 20 * 0.01 = 0.2. For the stick the curve takes
    // the length of the deflection, not each axis: (-0.3, 0.4) has length 0.5 and is then shared
    // out by its direction, -0.6 and 0.8. A tiny deflection has to give no turn.
    const Case cases[] = {
        {"mouse right", 20.0f, 0.0f, false, strategies::InputStrategy::DEVICE_KEYBOARD, 0.2f, 0.0f},
        {"mouse down", 0.0f, 10.0f, false, strategies::InputStrategy::DEVICE_KEYBOARD, 0.0f, -0.1f},
        {"mouse down, inverted", 0.0f, 10.0f, true, strategies::InputStrategy::DEVICE_KEYBOARD, 0.0f, 0.1f},
        {"stick half right", 0.5f, 0.0f, false, strategies::InputStrategy::DEVICE_PAD, stick * sensitivity, 0.0f},
        {"stick half up and left", -0.3f, 0.4f, false, strategies::InputStrategy::DEVICE_PAD,
         -0.6f * stick * sensitivity, -0.8f * stick * sensitivity},
        {"stick resting", 0.000001f, 0.0f, false, strategies::InputStrategy::DEVICE_PAD, 0.0f, 0.0f},
    };
    strategies::InputStrategy& input = *walk().getInputStrategy();
    walkstate::WalkCameraStrategy& camera = walkCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.setYaw(0.3f);
        camera.setPitch(0.2f);
        // Called directly and without a frame, so nothing else moves the camera between setting
        // the angles and reading them.
        input.look(c.x, c.y, sensitivity, false, false, c.invert, c.device);
        EXPECT_NEAR(camera.getYaw() - 0.3f, c.yaw, 1e-5f);
        EXPECT_NEAR(camera.getPitch() - 0.2f, c.pitch, 1e-5f);
        EXPECT_EQ(input.getDevice(), c.device);
    }
}

TEST_F(WalkCameraTest, TheReticleIsOpenOnlyWhileSomethingButThePlayerIsWithinRange)
{
    addFloor();
    addPlayer();
    frame(30);
    walkstate::WalkState& state = walk();
    ASSERT_NE(state.getOpenReticle(), nullptr);
    ASSERT_NE(state.getClosedReticle(), nullptr);
    // The player does not move during the cases, so this place and view serve for all of them.
    const Vector camera = stage.camera().translationAbsolute();
    const Vector view = stage.camera().direction().normalized();
    // Where the camera's ray meets the floor.
    const float floor = camera.y / -view.y;
    // The ray falls from the camera's height to zero: from height 2 with a slope of -0.25 it meets
    // the floor after 8. More than 8 is needed so that the stone at 6 lies well within the range
    // of floor - 1.
    ASSERT_GT(floor, 8.0f);

    struct Case
    {
        const char* what;
        float stone; // distance of a stone along the view; 0 for none
        float range;
        bool open;
    };
    const Case cases[] = {
        {"the player alone, the floor out of range", 0.0f, floor - 1.0f, false},
        {"a stone within range", 6.0f, floor - 1.0f, true},
        {"the floor within range", 0.0f, floor + 1.0f, true},
        {"a stone beyond range", 6.0f, 5.0f, false},
    };
    RefPtr<Crystal> stone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (stone)
            world->removeEntity(stone.get());
        stone = nullptr;
        if (c.stone > 0.0f) {
            // Static, so that it stays on the camera's line of sight instead of falling out of it.
            stone = addCrystal(camera + view * c.stone, 500.0f, Entity::BO_STATIC);
            frame();
        }
        player->setRange(c.range);
        // Read after the stone's extra frame, so that only the six frames below count towards the
        // turn.
        const quarn::math::Quaternion before = state.getOpenReticle()->getNode()->getRotation();
        frame(6);
        EXPECT_EQ(state.getOpenReticle()->isVisible(), c.open);
        EXPECT_EQ(state.getClosedReticle()->isVisible(), !c.open);
        // The new rotation times the inverse of the old one leaves just the turn made in between.
        const float turned = (state.getOpenReticle()->getNode()->getRotation() * before.conjugate()).angle();
        // The open reticle turns by pi / 8 a second, which is about 0.039 over six frames of a
        // sixtieth; while closed it stands still.
        EXPECT_NEAR(std::fabs(std::remainder(turned, 2.0f * PI)), c.open ? 6.0f * float(STEP) * PI / 8.0f : 0.0f,
                    1e-4f);
    }

    // The reticle's ray sees through the player: from behind, straight
    // through its capsule, it meets the stone beyond first.
    const Vector through(0.0f, STAND_HEIGHT, -3.0f);
    RefPtr<Crystal> behind = addCrystal(Vector(0.0f, STAND_HEIGHT, 3.0f), 500.0f, Entity::BO_STATIC);
    frame();
    // The plain ray runs along the same line as a control: it has to hit the player first, or the
    // filtered ray would have nothing to see through.
    quarn::physics::RayIntersector plain(quarn::math::Ray(through, Vector(0.0f, 0.0f, 1.0f)));
    walkstate::AVoidSelfCollision ray(quarn::math::Ray(through, Vector(0.0f, 0.0f, 1.0f)), character().getBody());
    for (quarn::physics::RayIntersector* test : {&plain, static_cast<quarn::physics::RayIntersector*>(&ray)})
        stage.space().rayTest(*test, 10.0f);
    // Goes through all hits for the smallest distance and so relies on no order among them;
    // without a hit it returns null.
    auto nearest = [](const quarn::physics::RayIntersector& r) {
        const quarn::physics::Body* body = nullptr;
        float distance = 1e9f;
        for (const auto& hit : r.intersections())
            if (hit.distance < distance) {
                distance = hit.distance;
                body = hit.body;
            }
        return body;
    };
    EXPECT_EQ(nearest(plain), character().getBody());
    EXPECT_EQ(nearest(ray), behind->getBody());

    // Leaving hides both; coming back shows both until the next update.
    mouse->buttonDown(0);
    frame();
    EXPECT_FALSE(state.getOpenReticle()->isVisible());
    EXPECT_FALSE(state.getClosedReticle()->isVisible());
    // No frame follows the switch, so the checks see what entering the state does before an update
    // chooses one reticle.
    player->switchToState(Pellix::STATE_WALK);
    EXPECT_TRUE(state.getOpenReticle()->isVisible());
    EXPECT_TRUE(state.getClosedReticle()->isVisible());
}

// Takes the manner of death as the dead state does.
class DeathState : public ToolState, public deadstate::MannerOfDeathStore
{
public:
    using ToolState::ToolState;
    // Keeps each manner in the order given, so a second death would show up as an extra entry.
    void setMannerOfDeath(deadstate::MannerOfDeath manner) override { manners.push_back(manner); }
    std::vector<deadstate::MannerOfDeath> manners;
};

TEST_F(WalkStateTest, AFallingStoneKnocksThePlayerOverOrKillsIt)
{
    struct Case
    {
        const char* what;
        float mass;
        Vector velocity;
        int state;
        std::vector<deadstate::MannerOfDeath> manners;
        bool fallingToDeath = false;
    };
    // The second and third cases have the same mass, so only the velocity decides between death
    // and nothing. The first and last share mass and velocity, so only the fall turns the
    // knock-over into a death.
    const Case cases[] = {
        {"a stone sliding off the head", 20.0f, Vector(2.0f, -1.0f, 0.0f), Pellix::STATE_CONFUSED, {}},
        {"a heavy stone falling fast", 200.0f, Vector(0.0f, -2.5f, 0.0f), Pellix::STATE_DEAD,
         {deadstate::MOD_HITBYSTONE}},
        {"a stone resting on the head", 200.0f, Vector(0.0f, 0.0f, 0.0f), -1, {}},
        // The fall kills first; the stone does not switch the dead on.
        {"a stone sliding off the head of one falling to death", 20.0f, Vector(2.0f, -1.0f, 0.0f),
         Pellix::STATE_DEAD, {deadstate::MOD_ENDLESSFALL}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        addFloor();
        addPlayer();
        auto* dead = new DeathState(player.get());
        player->createState(Pellix::STATE_DEAD, dead);
        player->createState(Pellix::STATE_CONFUSED, new ToolState(player.get()));
        frame(5);
        // The head is 0.65 above the player's position and the stone reaches 0.25 down from its
        // centre; the 0.02 less makes them overlap, so they touch from the first step.
        RefPtr<Crystal> stone = addCrystal(position() + Vector(0.0f, 0.65f + 0.25f - 0.02f, 0.0f), c.mass,
                                           Entity::BO_DYNAMIC, 0.25f);
        stone->getBody()->setMass(c.mass);
        // Driven at a fixed velocity, so that the snapshot a step earlier holds it.
        const Vector velocity = c.velocity;
        // Ends as soon as the walk is left, so later contacts cannot add to the result. In the
        // falling case the limit of -1 makes even a standing player count as falling too fast.
        for (int i = 0; i < 2 && player->stateIs(Pellix::STATE_WALK); ++i) {
            // The stone's strike counts in the second frame: so does the fall.
            if (c.fallingToDeath && i == 1)
                player->setMaximumFallSpeed(-1.0f);
            // The frame is run piece by piece so that the velocity can be set twice: before the
            // physics step, and again after it, because the contact changes it and the world's
            // update should meet the stone at the intended speed.
            stone->getBody()->setLinearVelocity(velocity);
            stone->getBody()->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
            stage.time() += STEP;
            stage.space().simulate(stage.time(), STEP);
            stone->getBody()->setLinearVelocity(velocity);
            stone->getBody()->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
            world->update(stage.time(), STEP);
            stage.root().update(stage.time(), STEP);
        }
        EXPECT_EQ(player->stateIs(Pellix::STATE_WALK), c.state < 0);
        if (c.state >= 0) {
            EXPECT_TRUE(player->stateIs(c.state));
        }
        // The whole list is compared: a death must be reported exactly once and with the right
        // manner, and the cases without a death must report none.
        EXPECT_EQ(dead->manners, c.manners);
    }
}
} // namespace
} // namespace quarn::pebblewick::pellix::test
