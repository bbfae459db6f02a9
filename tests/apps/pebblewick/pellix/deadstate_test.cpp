// The dead and restart states of the walking player on the world's Bullet
// test stage, which is the current level and carries a scenario.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/deadstate.h"
#include "apps/pebblewick/pellix/ragdollmodel.h"
#include "apps/pebblewick/pellix/restartstate.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/fadecontroller.h"
#include "apps/pebblewick/scenario/fadescreentask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "tests/apps/pebblewick/pellix/soundtestsupport.h"
#include "tests/apps/pebblewick/pellix/walktestsupport.h"

namespace quarn::pebblewick::pellix::test {

// Puts a walking player on a floor and drives the scheduler by hand, so a time line of several
// seconds is checked without running frames. Times in the tests count from t0, which must be taken
// just before the state is entered.
class DeadStateTest : public WalkFixture
{
protected:
    void SetUp() override
    {
        WalkFixture::SetUp();
        scenario = new Scenario(nullptr);
        stage.scenario = scenario.get();
        addFloor();
        addPlayer();
        frame(10);
        scenario->clearCalls();
    }

    void TearDown() override
    {
        // The base class takes the world down while the stage still has its scenario; the stage
        // lets go of it only afterwards.
        WalkFixture::TearDown();
        stage.scenario = nullptr;
    }

    // The state is looked up through the player on each call, so the result stays right after
    // SetUp has made a new player or a test has put a restored one in its place. The cast is
    // unchecked and relies on the table slot holding this type.
    deadstate::DeadState& dead() const
    {
        return *static_cast<deadstate::DeadState*>(player->getState(Pellix::STATE_DEAD));
    }
    restartstate::RestartState& restart() const
    {
        return *static_cast<restartstate::RestartState*>(player->getState(Pellix::STATE_TABLE_RESTART));
    }
    Scheduler& tasks() const { return *player->getScheduler(); }
    // Runs the player's tasks due by the time since the call that set t0.
    void runTasksUntil(double seconds) { tasks().update(t0 + seconds, 0.0); }

    // Counts the tasks still waiting, by dynamic type. The dead state and the restart state each
    // have a RebirthTask of their own, so the namespace in the template argument decides which one
    // is counted.
    template <typename T> std::size_t pending() const
    {
        return std::count_if(tasks().getTasks().begin(), tasks().getTasks().end(),
                             [](const BaseTaskRefPtr& task) { return dynamic_cast<T*>(task.get()); });
    }

    // A static box of the half extents given.
    void addBlock(const Vector& at, float x, float y, float z)
    {
        RefPtr<quarn::pebblewick::test::TestEntity> block =
            new quarn::pebblewick::test::TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
        quarn::objects::NodeRefPtr node =
            new quarn::objects::Node(quarn::bullet::test::boxMesh(x, y, z).get());
        node->setTranslation(at);
        block->setNode(node.get());
        world->addEntity(block.get());
    }

    void die(deadstate::MannerOfDeath manner)
    {
        // Read before the state is entered, since the delays of the tasks it schedules count from
        // that moment.
        t0 = tasks().now();
        player->die(manner);
    }

    static void expectNear(const Vector& actual, const Vector& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    // The fade-outs of half a second registered with the director.
    long fades() const
    {
        const auto& controllers = scenario->getControllers();
        return std::count_if(controllers.begin(), controllers.end(), [](const auto& controller) {
            auto* fade = dynamic_cast<FadeController*>(controller.get());
            // Comparing with == works here because 0.5 has an exact float value.
            return fade && fade->getDirection() == Scenario::FADE_OUT && fade->getDuration() == 0.5f;
        });
    }

    ScenarioRefPtr scenario;
    // Scheduler time at which the state under test was entered. die() sets it; the restart tests
    // set it themselves, once for each entry.
    double t0 = 0.0;
};

TEST_F(DeadStateTest, TableHoldsTheStatesAndEachRefusesTheOther)
{
    EXPECT_STREQ(dead().getName(), "DeadState");
    EXPECT_STREQ(restart().getName(), "RestartState");
    EXPECT_EQ(dead().getMannerOfDeath(), deadstate::MOD_ENDLESSFALL) << "the default manner";
    EXPECT_EQ(dead().getCameraStrategy()->getMode(), deadstate::DeadCameraStrategy::MODE);

    // Dying during a restart is ignored; restarting while dead is refused.
    player->switchToState(Pellix::STATE_TABLE_RESTART);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_TABLE_RESTART));
    player->die(deadstate::MOD_HITGROUND);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_TABLE_RESTART));
    // The refused death has left the player in the restart state, so it has to walk again before
    // it can die.
    player->switchToState(Pellix::STATE_WALK);
    player->die(deadstate::MOD_HITGROUND);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_DEAD));
    player->switchToState(Pellix::STATE_TABLE_RESTART);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_DEAD));
}

TEST_F(DeadStateTest, FallDeathRunsTheTimeLineToTheRestoreOfTheNewestBackup)
{
    // An older backup, there so that restoring just any backup would fail the test.
    world->backup();
    WorldModelBackup* newest = world->backup();
    die(deadstate::MOD_ENDLESSFALL);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_DEAD));
    EXPECT_EQ(dead().getMannerOfDeath(), deadstate::MOD_ENDLESSFALL);

    // The body goes limp and the character stops.
    ASSERT_NE(player->getRagdoll(), nullptr);
    EXPECT_TRUE(player->getRagdoll()->isBuilt());
    EXPECT_FALSE(character().isEnabled());
    EXPECT_FALSE(character().isDriving());
    EXPECT_EQ(player->getNode()->getCullStrategy(), quarn::objects::Node::CULL_NEVER_INCLUDING_CHILDREN);
    // The camera stays where it was: pivot and eye are its place from the body.
    const Vector camera = player->getCamera()->matrixAbsolute().translationVector();
    // The dead state keeps the eye relative to the place of death, so the camera's world position
    // has to be reduced by it. For this manner of death pivot and eye coincide; a stone death may
    // set them apart.
    expectNear(dead().getCameraEye(), camera - dead().getDeathPosition());
    expectNear(dead().getCameraPivot(), dead().getCameraEye());

    EXPECT_EQ(pending<deadstate::RebirthTask>(), 1u);
    EXPECT_EQ(pending<deadstate::GameOverTypoTask>(), 1u);
    EXPECT_EQ(pending<FadeScreenTask>(), 1u);

    // The steps bracket the time line: the word comes after 1.99 and by 2 s, the fade after 2 and
    // by 4 s, the restore after 4 and by 5 s. A task due exactly at the time given to the
    // scheduler runs in that update.
    runTasksUntil(1.99);
    EXPECT_EQ(pending<deadstate::GameOverTypoTask>(), 1u);
    runTasksUntil(2.0);
    EXPECT_EQ(pending<deadstate::GameOverTypoTask>(), 0u) << "the word pops up at 2 s";
    EXPECT_EQ(fades(), 0);
    runTasksUntil(4.0);
    EXPECT_EQ(fades(), 1);
    EXPECT_EQ(world->getPendingRestore(), nullptr);
    runTasksUntil(5.0);
    // The rebirth only asks for the restore. The world carries it out in its next update, which
    // this test does not run.
    EXPECT_EQ(world->getPendingRestore(), newest);
    EXPECT_FLOAT_EQ(scenario->getBarController()->getFadeAlpha(), 1.0f);
    EXPECT_TRUE(tasks().getTasks().empty());
}

TEST_F(DeadStateTest, TheRagdollLeavesWithTheModelsWorldRotationWhateverItsScale)
{
    quarn::objects::Node& model = *player->getScene();
    // A model scaled to the character's height, as the game's are.
    model.setScaleXYZ(1.3f, 1.9f, 1.3f);
    player->setHeading(1.5707963f);
    frame(1);
    die(deadstate::MOD_HITGROUND);
    const quarn::math::Quaternion expected = model.rotationAbsolute();
    const quarn::math::Quaternion& actual = player->getRagdoll()->getPlacementRotation();
    // A quaternion and its negative stand for the same rotation, so only the size of the dot
    // product counts.
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << "the heading, unscaled";
    // The dot product alone is not enough: a quaternion of length 2 that is 60 degrees off the
    // expected one also gives 2 * 0.5 = 1. The length check rules that out, and with it a scale
    // left in the rotation.
    const float length = std::sqrt(actual.x * actual.x + actual.y * actual.y + actual.z * actual.z + actual.w * actual.w);
    EXPECT_NEAR(length, 1.0f, 1e-4f);
}

TEST_F(DeadStateTest, TheDeathSoundFollowsTheModelAndNothingOfThePlayerIsCulled)
{
    // The sound system has to be in place before the death, which starts the sound on entering the
    // state.
    TestSounds sounds(stage, {"sounds.pellix.pellixdie"});
    die(deadstate::MOD_HITGROUND);
    const auto& controllers = sounds.system->getControllers();
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers[0]->getKey(), "sounds.pellix.pellixdie");
    EXPECT_EQ(controllers[0]->getNode(), player->getScene());
    // The entity node holds the model: a culled parent would take the
    // flying limbs with it.
    EXPECT_EQ(player->getNode()->getCullStrategy(), quarn::objects::Node::CULL_NEVER_INCLUDING_CHILDREN);
}

TEST_F(DeadStateTest, RestoreAfterTheRebirthBringsThePlayerBack)
{
    world->backup();
    die(deadstate::MOD_ENDLESSFALL);
    runTasksUntil(5.0);
    // This reference keeps the old player alive. Without it the new one could be allocated at the
    // same address, and the comparison of the pointers below would say nothing.
    const RefPtr<Pellix> old = player;
    // Carries out the restore that the rebirth task has asked for.
    world->update(stage.time(), STEP);
    Pellix* back = nullptr;
    for (const EntityRefPtr& entity : world->getEntities())
        if (auto* found = dynamic_cast<Pellix*>(entity.get()))
            back = found;
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, old.get()) << "the restore replaces the player";
    EXPECT_TRUE(back->stateIs(Pellix::STATE_WALK));
    EXPECT_TRUE(back->getPellixCharacterController()->isEnabled());
    // From here on the helpers and TearDown work on the restored player rather than on the
    // replaced one.
    player = back;
}

TEST_F(DeadStateTest, ToolPressRebirthsAtOnceAndCancelsTheTimedWork)
{
    WorldModelBackup* newest = world->backup();
    die(deadstate::MOD_HITGROUND);
    // A restart task of the level stays: the dead state drops only its own.
    tasks().addTask(new restartstate::RebirthTask(&restart()), 10.0);
    // One second in, none of the death's timed steps is due yet, so whatever is missing after the
    // press was cancelled by it and had not simply run.
    runTasksUntil(1.0);
    // The second flag alone is enough here; the restart test further down presses with the first.
    dead().getInputStrategy()->pressTool(false, true, false);
    EXPECT_EQ(world->getPendingRestore(), newest);
    EXPECT_EQ(pending<deadstate::RebirthTask>(), 0u);
    EXPECT_EQ(pending<deadstate::GameOverTypoTask>(), 0u);
    EXPECT_EQ(pending<FadeScreenTask>(), 0u);
    EXPECT_EQ(pending<restartstate::RebirthTask>(), 1u);
    EXPECT_FLOAT_EQ(scenario->getBarController()->getFadeAlpha(), 1.0f);
    // Past the 5 s of the whole time line, so a fade left in the scheduler would have shown itself
    // by now.
    runTasksUntil(6.0);
    EXPECT_EQ(fades(), 0) << "no fade after the press";

    // A countdown at its end rebirths too; one still running does not.
    WorldModelBackup* again = world->backup();
    dead().getInputStrategy()->exitCountdown(0.5);
    // The request of the press is still waiting, as the world has not been updated, and it names
    // the older backup. Only a new rebirth can change it to the one just made.
    EXPECT_NE(world->getPendingRestore(), again);
    dead().getInputStrategy()->exitCountdown(0.0);
    EXPECT_EQ(world->getPendingRestore(), again);
}

TEST_F(DeadStateTest, RebirthWithoutBackupOnlyDarkens)
{
    ASSERT_TRUE(world->getBackups().empty());
    die(deadstate::MOD_ENDLESSFALL);
    // Called directly, since the clock plays no part here. With no backup there is nothing to ask
    // for, but the screen still goes fully dark.
    dead().rebirth();
    EXPECT_EQ(world->getPendingRestore(), nullptr);
    EXPECT_FLOAT_EQ(scenario->getBarController()->getFadeAlpha(), 1.0f);
}

TEST_F(DeadStateTest, LeavingTakesTheRagdollDownAndGivesTheCharacterBack)
{
    die(deadstate::MOD_ENDLESSFALL);
    player->switchToState(Pellix::STATE_WALK);
    // The ragdoll object stays with the player after the state is left; only its bodies are taken
    // down. So the pointer is still valid here while isBuilt() is false.
    EXPECT_FALSE(player->getRagdoll()->isBuilt());
    EXPECT_TRUE(character().isEnabled());
    // Word, fade and rebirth were all still waiting, and none may outlive the state: a rebirth
    // left behind would restore a backup under a walking player.
    EXPECT_TRUE(tasks().getTasks().empty());
}

// The eye goes to p2 along the up direction and the pivot halfway between p1 and p2. With 1 and
// 10.5 they lie 10.5 and 5.75 above the start. The ceiling's underside is at 8.75 - 0.5 = 8.25,
// which is 3.25 above the start at y = 5, and the eye stops at 3.
TEST_F(DeadStateTest, StoneDeathCameraBacksAwayIntoFreeSpace)
{
    const Vector o(20.0f, 5.0f, 20.0f);
    const Vector up(0.0f, 1.0f, 0.0f);
    struct Case
    {
        const char* what;
        Vector blockAt;
        Vector blockHalf;
        float p1;
        float p2;
    };
    const Case cases[] = {
        // Only the first probe touches, as the player's own capsule would.
        {"only the start touches", Vector(20.0f, 4.5f, 20.0f), Vector(0.05f, 0.05f, 0.05f), 1.0f, 10.5f},
        // A static body is a shell: a thin post keeps every probe on its faces.
        {"blocked all the way", Vector(20.0f, 25.0f, 20.0f), Vector(0.3f, 25.0f, 0.3f), 40.0f, 40.0f},
        {"a ceiling above", Vector(20.0f, 8.75f, 20.0f), Vector(2.0f, 0.5f, 2.0f), 1.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, as the blocks of the earlier ones would stand in the way of
        // the probes.
        TearDown();
        SetUp();
        // Every case gets this small block just below the start, so the first probe touches
        // something in all of them.
        addBlock(Vector(c.blockAt.x, 4.5f, c.blockAt.z), 0.05f, 0.05f, 0.05f);
        addBlock(c.blockAt, c.blockHalf.x, c.blockHalf.y, c.blockHalf.z);
        // The probes can find the new blocks only after a step.
        step();
        dead().placeStoneDeathCamera(o, up);
        expectNear(dead().getCameraEye(), o + up * c.p2);
        expectNear(dead().getCameraPivot(), o + up * ((c.p1 + c.p2) * 0.5f));
    }
}

TEST_F(DeadStateTest, StoneDeathLooksAtThePlaceOfDeathFromAbove)
{
    // The camera behind and above the player looks down at it.
    die(deadstate::MOD_HITBYSTONE);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_DEAD));
    EXPECT_GT(dead().getCameraEye().y, 0.0f) << "the boom points up";
    // Equality is allowed because the two points coincide when the way up is blocked throughout,
    // as with the post in the test above.
    EXPECT_GE(dead().getCameraEye().y, dead().getCameraPivot().y);
    strategies::CameraStrategy& camera = *dead().getCameraStrategy();
    camera.update(0.0, STEP);
    expectNear(camera.getLookAt(), dead().getDeathPosition());
    expectNear(camera.getEye(), dead().getCameraEye());
}

TEST_F(DeadStateTest, RestartFadesAndRestoresOnceAfterAnEarlyPress)
{
    WorldModelBackup* newest = world->backup();
    // Entering the restart state does not go through die(), so the start of the time line is noted
    // here.
    t0 = tasks().now();
    // A looping cutscene with a status bubble: the restart stops it and
    // hides the bubble.
    scenario->startLoop(0.0);
    quarn::pebblewick::BubbleRefPtr status(new quarn::pebblewick::Bubble(nullptr, L"status", 5, 1.0f, true, 4.0));
    scenario->setStatusBubble(status.get());
    player->switchToState(Pellix::STATE_TABLE_RESTART);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_TABLE_RESTART));
    EXPECT_FALSE(character().isEnabled());
    // The fade and the end of the cutscene are due at the very moment of entry, but they are tasks
    // and need an update of the scheduler to run.
    runTasksUntil(0.0);
    EXPECT_EQ(fades(), 1);
    EXPECT_FALSE(scenario->isLooping());
    EXPECT_EQ(scenario->getStatusBubble(), nullptr);
    runTasksUntil(0.5);
    EXPECT_EQ(world->getPendingRestore(), nullptr);
    // Half a second in, the timed restore is not due yet, so the request that follows comes from
    // the press. The press also has to drop the timed task, or a second restore would be asked for
    // at 1 s.
    restart().getInputStrategy()->pressTool(true, false, false);
    EXPECT_EQ(world->getPendingRestore(), newest);
    EXPECT_EQ(pending<restartstate::RebirthTask>(), 0u) << "the timed restart is dropped";
    EXPECT_FLOAT_EQ(scenario->getBarController()->getFadeAlpha(), 1.0f);
}

TEST_F(DeadStateTest, RestartRestoresAfterOneSecondWhileCurrent)
{
    WorldModelBackup* newest = world->backup();
    // Left early by a switch: the character is back and nothing restores.
    t0 = tasks().now();
    player->switchToState(Pellix::STATE_TABLE_RESTART);
    runTasksUntil(0.5);
    player->switchToState(Pellix::STATE_WALK);
    EXPECT_TRUE(character().isEnabled());
    // Well past the second after which the restore would have come.
    runTasksUntil(2.0);
    EXPECT_EQ(world->getPendingRestore(), nullptr);

    // The second entry schedules anew from the current time. With the old t0 the 0.99 s below
    // would lie before that entry.
    t0 = tasks().now();
    player->switchToState(Pellix::STATE_TABLE_RESTART);
    runTasksUntil(0.99);
    EXPECT_EQ(world->getPendingRestore(), nullptr);
    runTasksUntil(1.0);
    EXPECT_EQ(world->getPendingRestore(), newest);
}

// Works on the strategies alone, without entering the state. Looking up to the limit turns the
// pitch negative, and the yaw is taken over unchanged.
TEST_F(DeadStateTest, RestartLookTurnsTheCameraWithinThePitchLimit)
{
    auto& camera = static_cast<strategies::RotationCameraStrategy&>(*restart().getCameraStrategy());
    strategies::InputStrategy& input = *restart().getInputStrategy();
    input.look(0.5f, 10.0f, 1.0f, false, false, false, 2);
    EXPECT_FLOAT_EQ(camera.getPitch(), -restartstate::RestartInputStrategy::PITCH_LIMIT);
    EXPECT_FLOAT_EQ(camera.getYaw(), 0.5f);
    input.look(0.0f, 0.5f, 1.0f, false, false, true, 1);
    // The clamped pitch is what is stored: the inverted move of 0.5 starts from the limit. Had the
    // 10 been kept, -10 + 0.5 would still be cut to the limit and the camera would seem stuck.
    EXPECT_FLOAT_EQ(camera.getPitch(), -restartstate::RestartInputStrategy::PITCH_LIMIT + 0.5f);
    EXPECT_EQ(input.getDevice(), 1);
}

} // namespace quarn::pebblewick::pellix::test
