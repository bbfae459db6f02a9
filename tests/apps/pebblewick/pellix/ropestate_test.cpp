// The rope state of the walking player on the world's Bullet test stage.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "apps/pebblewick/model/performatablentitylock.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/math/quaternion.h"
#include "quarn/physics/body.h"
#include "tests/apps/pebblewick/pellix/soundtestsupport.h"
#include "tests/apps/pebblewick/pellix/tooltestsupport.h"

namespace quarn::pebblewick::pellix::test {

using quarn::math::Quaternion;
using quarn::physics::CharacterController;

// A press through the walking state's input strategy moves the player into the rope state. From
// there a test either calls fireClaw() and update() itself or lets stage time run until the
// pending task fires the claw.
class RopeStateTest : public ToolFixture
{
protected:
    // A crystal resting on the floor with its centre at the distance ahead.
    RefPtr<Crystal> crystalAhead(float distance, float mass = 50.0f)
    {
        // With a half size of 1, a centre at height 1 puts the underside at y = 0, and the face
        // towards the player lies 1 nearer than the distance: at 7 for a crystal at 8.
        RefPtr<Crystal> crystal = addCrystal(Vector(0.0f, 1.0f, distance), mass, Entity::BO_DYNAMIC, 1.0f);
        step();
        return crystal;
    }

    // The camera behind the player looks at the point; the rope button.
    void pressRopeAt(const Vector& target)
    {
        aim(Vector(0.0f, 1.5f, -3.0f), target);
        walk().getInputStrategy()->pressTool(false, true, false);
    }

    std::size_t ropesInWorld() const { return world->getEntitiesOfType(Rope::IDENTIFIER).size(); }
};

// Each case breaks one condition of the press. The whole list of bubbles is compared, so an extra
// message fails just as a missing one does.
TEST_F(RopeStateTest, RefusalsTellWhyAndLeaveThePlayerWalking)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        const char* bubble; // nullptr: none
    };
    // resize(Items::TOOL) leaves TOOL one past the last index, so a missing entry has to count as
    // an unset one. Off the ground no bubble is expected; the next test checks the sound given
    // instead.
    const Case cases[] = {
        {"no tool", [this] { player->getPlayerProgress()->setItem(Items::TOOL, false); },
         "showBubbleText(pellix, I have to find my tools first!, 1.5)"},
        {"an item list too short for the tool",
         [this] { player->getPlayerProgress()->editItems().resize(Items::TOOL); },
         "showBubbleText(pellix, I have to find my tools first!, 1.5)"},
        {"off the ground", [this] { character().setMovementState(CharacterController::MS_FALLING); },
         nullptr},
        {"nothing ahead", [this] { aim(Vector(0.0f, 1.5f, -3.0f), Vector(0.0f, 40.0f, 0.0f)); },
         "showBubbleText(radio, You selected nothing to pull!, 2)"},
        {"a refusing stone in front of a pullable one",
         [this] {
             // The line of sight comes from z = -3 and meets the stone's face at 5.8 before the
             // crystal's at 11. The first hit has to decide; looking on behind it would give a
             // rope.
             crystalAhead(12.0f);
             addBlock(Vector(0.0f, 1.0f, 6.0f), 1.0f, 1.0f, 0.2f)->setCantPullText("Too heavy for me!");
             step();
         },
         "showBubbleText(radio, Too heavy for me!, 2)"},
        {"beyond the range", [this] { crystalAhead(30.0f); },
         "showBubbleText(radio, That's too far away!, 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt for each case, so that bubbles, items and stones do not carry over. The
        // framework's own SetUp and TearDown around the body keep the pairs balanced.
        TearDown();
        SetUp();
        aim(Vector(0.0f, 1.5f, -3.0f), Vector(0.0f, 1.0f, 30.0f));
        c.arrange();
        walk().getInputStrategy()->pressTool(false, true, false);
        EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
        EXPECT_EQ(bubbles(), c.bubble ? std::vector<std::string>{c.bubble} : std::vector<std::string>{});
        EXPECT_EQ(rope().getAnchor(), nullptr);
    }
}

TEST_F(RopeStateTest, RefusalOffTheGroundIsOnlyASoundAndTheClawFiresWithOne)
{
    const char* refusal = "sounds.pellix.thatdoesntwork";
    const char* fire = "sounds.pellix.firerope";
    TestSounds sounds(stage, {refusal, fire});
    crystalAhead(8.0f);
    character().setMovementState(CharacterController::MS_RISING);
    pressRopeAt(Vector(0.0f, 1.2f, 8.0f));
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    EXPECT_EQ(sounds.started(), std::set<std::string>{refusal});
    EXPECT_TRUE(bubbles().empty());

    // started() lists a sound as long as its controller is in the system, finished or not, so the
    // refusal would still show in the checks below.
    sounds.system->removeAllControllers();
    character().setMovementState(CharacterController::MS_GROUNDED);
    pressRopeAt(Vector(0.0f, 1.2f, 8.0f));
    ASSERT_TRUE(player->stateIs(Pellix::STATE_ROPE));
    EXPECT_TRUE(sounds.started().empty());
    rope().fireClaw();
    EXPECT_EQ(sounds.started(), std::set<std::string>{fire});
}

TEST_F(RopeStateTest, AnchorIsTheHitInTheObjectsFrameAndLockedFromThePerformator)
{
    RefPtr<Crystal> crystal = crystalAhead(8.0f);
    // The half turn makes the two frames differ: the hit face's normal is -z in the world but +z
    // for the crystal. Unturned, a normal left in world axes would look the same.
    crystal->getBody()->setOrientation(Quaternion(Vector(0.0f, 1.0f, 0.0f), std::numbers::pi_v<float>));
    step();
    pressRopeAt(Vector(0.0f, 1.2f, 8.0f));
    ASSERT_TRUE(player->stateIs(Pellix::STATE_ROPE));
    EXPECT_EQ(rope().getAnchor(), crystal.get());
    EXPECT_EQ(PerformatablEntityLock::lockCount(crystal.get()), 1);
    // The near face at z = 7 is the crystal's +z face once turned half round;
    // the claw sits 5 cm out of it.
    expectNear(rope().getAnchorNormal(), Vector(0.0f, 0.0f, 1.0f), 1e-3f);
    // Half depth 1 plus 0.05, measured from the crystal's centre; a world position would read
    // about 6.95.
    EXPECT_NEAR(rope().getAnchorPoint().z, 1.05f, 1e-3f);
    EXPECT_NEAR(rope().getAnchorPoint().x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rope().getAnchorPoint().w, 1.0f);

    player->switchToState(Pellix::STATE_WALK);
    EXPECT_EQ(PerformatablEntityLock::lockCount(crystal.get()), 0);
    EXPECT_EQ(rope().getAnchor(), nullptr);
}

// The press queues an UnarmTask; the rope, its joint, the claw's parent and the controller on the
// character are there once that task has fired the claw. Release has to undo them together.
TEST_F(RopeStateTest, ClawFiresAfterSevenTenthsAndReleaseTakesTheRopeAway)
{
    RefPtr<Crystal> crystal = crystalAhead(8.0f);
    const int used = stat(PlayerProgress::STAT_ROPE_USED);
    const double t0 = stage.time();
    pressRopeAt(Vector(0.0f, 1.2f, 8.0f));
    ASSERT_TRUE(player->stateIs(Pellix::STATE_ROPE));
    EXPECT_EQ(pending<ropestate::UnarmTask>(), 1u);

    // 0.68 and 0.72 lie on either side of the 0.7 s delay, with 0.02 s to spare for the length of
    // a frame.
    runUntil(t0, 0.68);
    EXPECT_EQ(rope().getRope(), nullptr) << "the arm swings first";
    runUntil(t0, 0.72);
    Rope* out = rope().getRope();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out->getJoint(), nullptr);
    EXPECT_EQ(out->getJoint()->getBody1(), player->getBody());
    EXPECT_EQ(out->getJoint()->getBody2(), crystal->getBody());
    EXPECT_EQ(out->getResetBehavior(), Entity::RB_REMOVE);
    EXPECT_FLOAT_EQ(out->getMass(), 1.0f);
    EXPECT_EQ(stat(PlayerProgress::STAT_ROPE_USED) - used, 1);
    // Under the crystal's node the claw's translation is in the crystal's frame, like the anchor
    // point, so the two compare without a transform.
    EXPECT_EQ(rope().getClaw()->getParent(), crystal->getNode());
    expectNear(rope().getClaw()->getTranslation(), rope().getAnchorPoint());
    EXPECT_TRUE(character().hasController(rope().getRopeController()));

    rope().getRopeCamera()->setYaw(0.3f);
    rope().getInputStrategy()->releaseTool(false, true, false);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    EXPECT_EQ(ropesInWorld(), 0u);
    EXPECT_EQ(rope().getRope(), nullptr);
    EXPECT_EQ(rope().getClaw()->getParent(), nullptr);
    EXPECT_EQ(rope().getRopeController(), nullptr);
    EXPECT_FLOAT_EQ(walkCamera().getYaw(), 0.3f) << "the walk camera takes the rope camera's view";
}

// Release does not cancel the pending task. When due, the task goes by what it finds: a walking
// player, and it does nothing; the rope state without a rope, and it fires; a rope already out,
// and it leaves that one alone.
TEST_F(RopeStateTest, EarlyReleaseLeavesNoRopeAndAQuickSecondPressFiresOnce)
{
    crystalAhead(8.0f);
    double t0 = stage.time();
    pressRopeAt(Vector(0.0f, 1.2f, 8.0f));
    runUntil(t0, 0.3);
    rope().getInputStrategy()->releaseTool(false, true, false);
    runUntil(t0, 1.0);
    EXPECT_EQ(ropesInWorld(), 0u) << "the pending task finds another state";
    EXPECT_EQ(pending<ropestate::UnarmTask>(), 0u);

    t0 = stage.time();
    pressRopeAt(Vector(0.0f, 1.2f, 8.0f));
    // Release and second press both come at about 0.3 s. The first task is due at 0.7 and the
    // second at 1.0, so the claw fires some 0.4 s after the second press, and by 1.1 both tasks
    // have run.
    runUntil(t0, 0.3);
    rope().getInputStrategy()->releaseTool(false, true, false);
    walk().getInputStrategy()->pressTool(false, true, false);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_ROPE));
    runUntil(t0, 0.72);
    EXPECT_EQ(ropesInWorld(), 1u) << "the first press's task fires the claw early";
    runUntil(t0, 1.1);
    EXPECT_EQ(ropesInWorld(), 1u) << "the second finds the rope out";
}

// The growth is less than proportional: from 6 to 24 the distance is four times as long, but 5
// segments become 12, not 20.
TEST_F(RopeStateTest, SegmentsGrowWithTheAnchorsDistance)
{
    struct Case
    {
        float distance;
        int segments;
    };
    for (const Case& c : {Case{6.0f, 5}, Case{24.0f, 12}, Case{34.0f, 15}}) {
        SCOPED_TRACE(c.distance);
        TearDown();
        SetUp();
        // The default range refuses a crystal at 30, so the case at 34 needs a longer one.
        player->setRange(40.0f);
        crystalAhead(c.distance);
        pressRopeAt(Vector(0.0f, 1.2f, c.distance));
        ASSERT_TRUE(player->stateIs(Pellix::STATE_ROPE));
        rope().fireClaw();
        ASSERT_NE(rope().getRope(), nullptr);
        EXPECT_EQ(rope().getRope()->getSegments(), c.segments);
    }
}

TEST_F(RopeStateTest, ClawPointsAlongTheSurfaceNormal)
{
    const float halfPi = std::numbers::pi_v<float> / 2.0f;
    struct Case
    {
        const char* what;
        Vector block;
        Vector half;
        Vector from;
        Vector at;
        Quaternion expected;
    };
    // By the right-hand rule a quarter turn about -x takes +z to +y, out of a top face, and one
    // about +x takes it to -y, out of a ceiling. Both normals are parallel to the up vector, which
    // leaves a look-at rotation undefined, so these turns are written out. The wall's normal, -z,
    // can use lookAtQuaternion().
    const Case cases[] = {
        {"a top face", Vector(0.0f, 1.0f, 5.0f), Vector(1.0f, 1.0f, 1.0f), Vector(0.0f, 8.0f, 3.0f),
         Vector(0.0f, 2.0f, 5.0f), Quaternion(Vector(-1.0f, 0.0f, 0.0f), halfPi)},
        {"a ceiling", Vector(0.0f, 5.0f, 5.0f), Vector(2.0f, 0.5f, 2.0f), Vector(0.0f, 1.5f, 3.0f),
         Vector(0.0f, 4.5f, 5.0f), Quaternion(Vector(1.0f, 0.0f, 0.0f), halfPi)},
        {"a wall", Vector(0.0f, 1.0f, 8.0f), Vector(1.0f, 1.0f, 1.0f), Vector(0.0f, 1.5f, -3.0f),
         Vector(0.0f, 1.2f, 8.0f),
         Quaternion::lookAtQuaternion(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, -1.0f), Vector(0.0f, 1.0f, 0.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        addBlock(c.block, c.half.x, c.half.y, c.half.z);
        step();
        aim(c.from, c.at);
        walk().getInputStrategy()->pressTool(false, true, false);
        ASSERT_TRUE(player->stateIs(Pellix::STATE_ROPE));
        rope().fireClaw();
        const Quaternion& q = rope().getClaw()->getRotation();
        // q and -q are the same rotation, so the dot product may be 1 or -1; comparing component
        // by component would reject one of them.
        const float dot = q.x * c.expected.x + q.y * c.expected.y + q.z * c.expected.z + q.w * c.expected.w;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-3f);
    }
}

TEST_F(RopeStateTest, WalkingAwayOverStretchedSlowsAndPulls)
{
    RefPtr<Crystal> crystal = crystalAhead(8.0f);
    pressRopeAt(Vector(0.0f, 1.2f, 8.0f));
    rope().fireClaw();
    quarn::physics::RopeJoint& joint = *rope().getRope()->getJoint();
    const Vector away(0.0f, 0.0f, -1.0f);
    const Vector towards(0.0f, 0.0f, 1.0f);

    // The ends' distance and the rope's length give the strength: none
    // within the slack, full at 10 % over-stretch.
    auto ends = [&joint] {
        const quarn::physics::Body& a = *joint.getBody1();
        const quarn::physics::Body& b = *joint.getBody2();
        // The attachments are in their bodies' own frames, so each is rotated and added to its
        // body's position before the two are subtracted.
        return ((b.position() + b.orientation().rotate(joint.getAttachment2())) -
                (a.position() + a.orientation().rotate(joint.getAttachment1())))
            .length();
    };
    for (float back : {0.1f, 0.5f, 3.0f}) {
        SCOPED_TRACE(back);
        character().warp(Vector(0.0f, STAND_HEIGHT, -back));
        frame();
        const float stretch = joint.getLength() / (ends() - ropestate::RopeState::SLACK);
        // A stretch below 1 means the ends are further apart than length plus slack. At 0.95 the
        // strength is 0.5 and walking away keeps half the speed; from 0.9 down the strength is
        // capped at 1 and nothing is left.
        const float strength = stretch < 1.0f ? std::min((1.0f - stretch) * 10.0f, 1.0f) : 0.0f;
        EXPECT_NEAR(rope().ropeTension(away, 0.5f), 1.0f - strength, 1e-4f);
        // ropeTension() also hands the strength to the controller that pulls, so this is read
        // after the walking-away call.
        EXPECT_FLOAT_EQ(rope().getRopeController()->getStrength(), strength);
        EXPECT_FLOAT_EQ(rope().ropeTension(towards, 0.5f), 1.0f) << "walking towards the anchor";
        EXPECT_FLOAT_EQ(rope().ropeTension(Vector(0.0f, 0.0f, 0.0f), 0.5f), 0.5f) << "standing still";
    }
    EXPECT_FLOAT_EQ(rope().getRopeController()->getStrength(), 1.0f) << "3 m back is well over 10 %";

    // Running away: 70 % of the speed times what the stretch leaves.
    character().setRun(-RUN_SPEED);
    rope().update(stage.time(), STEP);
    EXPECT_NEAR(character().getRun(), -RUN_SPEED * 0.7f * rope().getSlowDown(), 1e-4f);
    EXPECT_LT(rope().getSlowDown(), 0.5f);
    character().setRun(RUN_SPEED);
    rope().update(stage.time(), STEP);
    EXPECT_NEAR(character().getRun(), RUN_SPEED * 0.7f, 1e-4f) << "towards: only the rope's 70 %";
    EXPECT_TRUE(player->stateIs(Pellix::STATE_ROPE)) << "a level rope goes on";

    // The stretch pulls the crystal towards the player.
    const float before = crystal->getBody()->position().z;
    frame(20);
    EXPECT_LT(crystal->getBody()->position().z, before - 0.05f);
}

TEST_F(RopeStateTest, PullGoesAlongTheRopeAndNowhereWhenItsEndsCoincide)
{
    RefPtr<Crystal> crystal = crystalAhead(8.0f);
    pressRopeAt(Vector(0.0f, 1.2f, 8.0f));
    ropestate::RopeController pull(&rope());
    struct Case
    {
        const char* what;
        Vector alongRope;
        bool moves;
    };
    for (const Case& c : {Case{"ends at one point", Vector(0.0f, 0.0f, 0.0f), false},
                          Case{"ends 8 apart", Vector(0.0f, 0.0f, 8.0f), true}}) {
        SCOPED_TRACE(c.what);
        crystal->getBody()->setLinearVelocity(Vector(0.0f, 0.0f, 0.0f));
        // pull() leaves the strength at 0, so it has to be set before each call.
        pull.setStrength(1.0f);
        pull.pull(c.alongRope, crystal->getBody(), Vector(0.0f, 0.0f, 0.0f), stage.time(), STEP);
        EXPECT_EQ(pull.getStrength(), 0.0f) << "each frame needs a new stretch test";
        step();
        const Vector v = crystal->getBody()->linearVelocity();
        // Normalising a rope vector of length zero would divide 0 by 0, and the NaN would spread
        // into the body's velocity.
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        if (c.moves)
            EXPECT_LT(v.z, -0.1f) << "towards the player";
        else
            EXPECT_NEAR(v.z, 0.0f, 0.01f);
    }
}

TEST_F(RopeStateTest, HangingTooLongEndsTheRopeAndTheGroundRestartsTheTimer)
{
    crystalAhead(8.0f);
    pressRopeAt(Vector(0.0f, 1.2f, 8.0f));
    ASSERT_TRUE(player->stateIs(Pellix::STATE_ROPE));
    auto hang = [this](CharacterController::MovementState state) {
        character().setMovementState(state);
        rope().update(stage.time(), 0.3);
    };
    hang(CharacterController::MS_FALLING);
    // Without the reset by this grounded update the next falling one would already reach 0.6 s and
    // end the rope. Falling and rising count on the same timer.
    hang(CharacterController::MS_GROUNDED);
    EXPECT_EQ(rope().getHangTime(), 0.0);
    hang(CharacterController::MS_FALLING);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_ROPE));
    hang(CharacterController::MS_RISING);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK)) << "0.6 s off the ground is over " << HANG_DURATION;
}

TEST_F(RopeStateTest, RopeEndsWhenTheAnchorHangsStraightBelow)
{
    // The player at the edge of a ledge 5.5 m high, a stone on the floor
    // below, 8.6 degrees off the vertical from the hand.
    addBlock(Vector(0.0f, 5.0f, 0.0f), 2.0f, 0.5f, 2.0f);
    RefPtr<Crystal> below = addCrystal(Vector(2.6f, 0.5f, 0.0f), 10.0f, Entity::BO_DYNAMIC, 0.5f);
    character().warp(Vector(1.8f, 5.5f + STAND_HEIGHT, 0.0f));
    frame(20);
    ASSERT_EQ(character().getMovementState(), CharacterController::MS_GROUNDED);
    // The line of sight moves 0.1 in x per metre down: it passes the ledge's top, y = 5.5, at x =
    // 2.15, just outside the edge at 2, and meets the stone's top, y = 1, at 2.6.
    aim(Vector(1.8f, 9.0f, 0.0f), Vector(2.6f, 1.0f, 0.0f));
    walk().getInputStrategy()->pressTool(false, true, false);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_ROPE));
    ASSERT_EQ(rope().getAnchor(), below.get());
    rope().fireClaw();
    ASSERT_NE(rope().getRope()->getJoint(), nullptr);
    // The player stood on the ledge at the press, so it is the rope's direction that ends it here,
    // not the hang timer.
    rope().update(stage.time(), STEP);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
}

TEST_F(RopeStateTest, AnyToolReleaseEndsTheRopeWhileJumpsAndPressesDoNothing)
{
    crystalAhead(8.0f);
    // One pass for each release flag. A pass relies on the one before having ended in walking,
    // since the next press goes through walk().
    for (int flag = 0; flag < 3; ++flag) {
        SCOPED_TRACE(flag);
        pressRopeAt(Vector(0.0f, 1.2f, 8.0f));
        ASSERT_TRUE(player->stateIs(Pellix::STATE_ROPE));
        strategies::InputStrategy& input = *rope().getInputStrategy();
        const double requested = player->getJumpRequestTime();
        input.jumpPressed();
        input.pressTool(true, false, false);
        EXPECT_EQ(player->getJumpRequestTime(), requested);
        EXPECT_TRUE(player->stateIs(Pellix::STATE_ROPE));
        input.releaseTool(flag == 0, flag == 1, flag == 2);
        EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    }
}

} // namespace quarn::pebblewick::pellix::test
