/*
 * Puts a Pellix into a small physics world and follows it from entering to leaving, including its
 * jumps, deaths, cloning, beaming and ragdoll. The shared fixture supplies the stage, the tuning
 * values and recording states that write each enter and leave to a log. Some tests step the
 * simulation and watch the body, while others set a velocity and call a single check directly, so
 * that nothing else can change it in between. Tests with a table of cases rebuild the fixture for
 * each case, because a player that has moved or died would affect the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "apps/pebblewick/fx/camerashakecontroller.h"
#include "apps/pebblewick/pellix/ragdollmodel.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "quarn/objects/mesh.h"
#include "quarn/physics/body.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

using pellix::PellixCharacterController;
namespace deadstate = pellix::deadstate;

using PellixTest = PellixFixture;

// A key the game's defaults lack reads as 0: no fall speed kills at once.
TEST(PellixDefaultsTest, TheGamesDefaultsCarryEveryTuningKey)
{
    // The shipped file is read into a container of its own, so the values that the test world sets
    // cannot cover up a missing key.
    settings::SettingsContainer defaults("defaults");
    defaults.loadFromFile(std::string(QUARN_SOURCE_DIR) + "/assets/defaults.txt");
    for (const std::string& key : Pellix::tuningKeys())
        EXPECT_TRUE(defaults.hasValue(key)) << key;
    // For these two, being present is not enough: a value of 0 would act just like a missing key.
    EXPECT_GT(std::stof(defaults.getValue("pellix.maximumFallSpeed")), 0.0f);
    EXPECT_GT(std::stof(defaults.getValue("pellix.jumpTriggerThreshold")), 0.0f);
}

TEST_F(PellixTest, EnteringTheWorldReadsTheTuningAndNamesWhatIsMissing)
{
    addFloor();
    // The full tuning layer is replaced by one that lacks two keys. This has to happen before the
    // player is added, since that is when the values are read.
    settingsRegistry().popLayer("worldtest");
    settingsRegistry().pushLayer("worldtest");
    for (const auto& [key, value] : tuning())
        if (key != "pellix.maximumFallSpeed" && key != "pellix.jumpImpulse")
            settingsRegistry().setValue(key, value);
    // The capture must be in place before the player enters the world, because the missing keys
    // are named during that call.
    quarn::test::LogCapture captured;
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));

    EXPECT_TRUE(captured.contains("pellix.maximumFallSpeed"));
    EXPECT_TRUE(captured.contains("pellix.jumpImpulse"));
    EXPECT_FALSE(captured.contains("pellix.walkSpeed")) << "present keys are not named";
    EXPECT_FLOAT_EQ(player->getMaximumFallSpeed(), 0.0f) << "a missing key still reads as 0";

    EXPECT_FLOAT_EQ(player->getRange(), 55.0f);
    EXPECT_DOUBLE_EQ(player->getJumpTriggerThreshold(), 0.5);
    PellixCharacterController* character = player->getPellixCharacterController();
    ASSERT_NE(character, nullptr);
    EXPECT_FLOAT_EQ(character->getWalkSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(character->getMaximumSlideVelocity(), 9.0f);
    EXPECT_DOUBLE_EQ(character->getSlideAfter(), 1.5);
    const Vector direction = character->getDirection();
    EXPECT_FLOAT_EQ(direction.z, 1.0f);
    EXPECT_FLOAT_EQ(direction.w, 1.0f);

    EXPECT_EQ(player->getName(), "pellix");
    ASSERT_NE(player->getNode(), nullptr);
    EXPECT_EQ(player->getNode()->getParent(), &stage.root());
    EXPECT_EQ(player->getCamera(), &stage.camera());
    ASSERT_NE(player->getCameraShakeController(), nullptr);
    // The shake has to act on the level's camera, the same one the player reports as its own.
    EXPECT_EQ(player->getCameraShakeController()->getControllable(), &stage.camera());
}

// The player falls from 6 m: its air time passes 0.25 s long before it lands
// at about 1.1 s. The buffer fires once, at the first frame whose air time
// is below 0.25 s, for a press no older than the threshold.
TEST_F(PellixTest, JumpBufferGivesOneJumpForRecentPressesOnly)
{
    struct Case
    {
        const char* what;
        std::vector<double> pressAirTimes;
        int jumps;
    };
    // With a threshold of 0.5 s and a landing at about 1.1 s, presses at 0.75 and 0.85 are some
    // 0.35 and 0.25 s old and count, but together give one jump. A press at 0.3 is about 0.8 s old
    // by then and has lapsed.
    const Case cases[] = {
        {"two presses shortly before landing", {0.75, 0.85}, 1},
        {"a press long before landing", {0.3}, 0},
        {"no press", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework sets the fixture up once per test, so it is taken down and set up
        // again by hand for a fresh world in each case.
        TearDown();
        SetUp();
        addFloor();
        RefPtr<Pellix> player = addPellix(Vector(0.0f, 6.0f, 0.0f));
        PellixCharacterController* character = player->getPellixCharacterController();
        ASSERT_NE(character, nullptr);
        character->setJumpHeld(false);

        std::size_t next = 0;
        int jumps = 0;
        bool landed = false;
        for (int frame = 0; frame < 240; ++frame) {
            // Read before the step, because the step may land the player and start the air time
            // again from 0. The checks below need the value on which the jump was decided.
            const double airTime = character->getAirTime();
            if (next < c.pressAirTimes.size() && airTime >= c.pressAirTimes[next]) {
                player->requestJump(stage.time());
                ++next;
            }
            step();
            if (character->isJumpHeld()) {
                ++jumps;
                // Cleared right after counting, so that a second jump would be counted as well and
                // not be hidden by the first.
                character->setJumpHeld(false);
                EXPECT_LT(airTime, Pellix::JUMP_AIR_TIME);
                EXPECT_TRUE(landed || airTime == 0.0) << "the jump waits for the ground";
            }
            // The air time is also 0 at the very start, before the fall has begun, so the first
            // frames must not count as a landing.
            if (next == c.pressAirTimes.size() && airTime == 0.0 && frame > 10)
                landed = true;
        }
        // Guards the case that expects no jump: it would also pass if its press had never been
        // made.
        EXPECT_EQ(next, c.pressAirTimes.size()) << "every press was made in the air";
        EXPECT_EQ(jumps, c.jumps);
    }
}

// A jump late in a level is the same jump as early on: gravity takes it
// back at once, whatever the level's clock reads.
TEST_F(PellixTest, AJumpRisesAndFallsBackWhateverTheLevelTime)
{
    for (double start : {0.0, 500.0}) {
        SCOPED_TRACE(start);
        TearDown();
        SetUp();
        // The clock is moved before the player is created, so that the player lives at the late
        // time from its first frame.
        stage.time() = start;
        addFloor();
        RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
        // A second of steps lets the player come to rest, so that ground is its height when
        // standing and not the height it was placed at.
        step(60);
        const float ground = player->getBody()->position().y;
        player->jump();
        float highest = ground;
        // The 240 steps cover the four seconds named below, time enough to rise and come back
        // down.
        for (int frame = 0; frame < 240; ++frame) {
            step();
            highest = std::max(highest, player->getBody()->position().y);
        }
        EXPECT_GT(highest, ground + 1.0f) << "it jumped";
        EXPECT_NEAR(player->getBody()->position().y, ground, 0.1f) << "and came down within four seconds";
    }
}

// A stone touching the player, driven at a fixed velocity, as the actor
// tests do: the snapshot a step earlier holds exactly that velocity.
class PellixStoneTest : public PellixFixture
{
protected:
    // Sets up a player and one stone at the given offset and returns the verdict of the contact
    // check: 0 for no effect, 1 for knocked over, 2 for killed.
    int hitBy(const Vector& offset, const Vector& velocity, float mass, bool heldByAim = false)
    {
        addFloor();
        const Vector at(0.0f, 0.66f, 0.0f);
        RefPtr<Pellix> player = addPellix(at);
        RefPtr<Crystal> crystal = addCrystal(at + offset, mass, Entity::BO_DYNAMIC, 0.25f);
        crystal->getBody()->setMass(mass);
        if (heldByAim) {
            RecordingPellixState* aim = addState(*player, Pellix::STATE_AIM, "aim");
            // The aim state reports this crystal as the one being held, which is what should
            // exempt it from the check.
            aim->held = crystal.get();
            player->switchStateByFlag(Pellix::STATE_AIM);
        }
        driveStone(*crystal, velocity);
        return player->checkCrystalContacts(1.0f);
    }
};

TEST_F(PellixStoneTest, FallingStonesKnockOverOrKill)
{
    // The capsule's top is 0.65 above its centre; the stone's half size 0.25.
    const Vector top(0.0f, 0.65f + 0.25f - 0.02f, 0.0f);
    // Both offsets are 0.02 short of touching exactly, 0.88 above and 0.48 beside. The shapes
    // overlap slightly, and a contact is sure to be found.
    const Vector side(0.25f + 0.25f - 0.02f, 0.0f, 0.0f);
    struct Case
    {
        const char* what;
        Vector offset;
        Vector velocity;
        float mass;
        bool held;
        int expected;
    };
    // Three things count: total speed, fall speed, and mass times fall speed. At 2 across and 1
    // down the total is about 2.24, enough to knock over, but only 200 x 1 = 200 goes into the
    // killing limit. At 2.5 across and 0.3 down the total is high enough too, yet the stone hardly
    // falls.
    const Case cases[] = {
        {"200 kg falling at 2.5: 500 > 250 kills", top, Vector(0.0f, -2.5f, 0.0f), 200.0f, false, 2},
        {"80 kg falling at 2.5: 200 knocks over", top, Vector(0.0f, -2.5f, 0.0f), 80.0f, false, 1},
        {"falling at 1 while sliding at 2: knocks over", top, Vector(2.0f, -1.0f, 0.0f), 200.0f, false, 1},
        {"falling at 0.3 while sliding at 2.5: nothing", top, Vector(2.5f, -0.3f, 0.0f), 200.0f, false, 0},
        {"falling at 1.8, slower than 2 in all: nothing", top, Vector(0.0f, -1.8f, 0.0f), 200.0f, false, 0},
        {"a heavy stone at the side", side, Vector(0.0f, -2.5f, 0.0f), 200.0f, false, 0},
        {"the stone held while aiming", top, Vector(0.0f, -2.5f, 0.0f), 200.0f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        EXPECT_EQ(hitBy(c.offset, c.velocity, c.mass, c.held), c.expected);
    }
}

TEST_F(PellixTest, DyingSwitchesToTheDeadStateAndAMissingOneChangesNothing)
{
    RefPtr<persistence::PlayerProfile> profile = new persistence::PlayerProfile("dier");
    persistence::PlayerProfile::setCurrent(profile.get());
    struct Restore
    {
        // Runs however the test ends, also when an assertion returns early. It is declared after
        // the profile and so clears the current one before the profile is released.
        ~Restore() { persistence::PlayerProfile::setCurrent(nullptr); }
    } restore;
    // The count is compared as a difference, so it does not matter what the profile starts with.
    const int deathsBefore = profile->getStat(Pellix::STAT_DEATHS);
    addFloor();
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
    addState(*player, Pellix::STATE_WALK, "walk");
    // A table without the dead, restart and rocket states.
    player->createState(Pellix::STATE_DEAD, nullptr);
    player->createState(Pellix::STATE_ROCKET, nullptr);
    player->createState(Pellix::STATE_TABLE_RESTART, nullptr);
    player->switchStateByFlag(Pellix::STATE_WALK);
    // Drops the entry for going into the walk state, so that the log shows only what dying causes.
    log.clear();

    {
        quarn::test::LogCapture captured;
        // With no dead state the player must stay where it is: the target is checked before the
        // current state is left, or the player would end up between two states.
        player->die(deadstate::MOD_HITBYSTONE);
        EXPECT_EQ(player->switchStateByFlag(Pellix::STATE_ROCKET), nullptr);
        EXPECT_EQ(player->switchToState(Pellix::STATE_TABLE_RESTART), nullptr);
        EXPECT_TRUE(log.empty()) << "the walk state is not left for a state not built";
        EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
        EXPECT_TRUE(captured.contains("no dead state"));
        EXPECT_TRUE(captured.contains("no state at index 0"));
    }

    RecordingPellixState* dead = addState(*player, Pellix::STATE_DEAD, "dead");
    player->die(deadstate::MOD_ENDLESSFALL);
    player->die(deadstate::MOD_HITGROUND);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_DEAD));
    EXPECT_EQ(log, (std::vector<std::string>{"leave walk", "enter dead"})) << "dying again stays dead";
    // The second death reaches the dead state with its own manner although no state is left or
    // entered, so both are recorded in order.
    EXPECT_EQ(dead->manners,
              (std::vector<deadstate::MannerOfDeath>{deadstate::MOD_ENDLESSFALL, deadstate::MOD_HITGROUND}));
    // One death without a dead state and two with it make three.
    EXPECT_EQ(profile->getStat(Pellix::STAT_DEATHS) - deathsBefore, 3)
        << "every death counts, the refused one too";
}

TEST_F(PellixTest, FallingOrRisingFasterThanTheLimitKills)
{
    struct Case
    {
        Vector velocity;
        bool dies;
    };
    // The cases close in on the limit from both sides at 29 and 31. In the last one the horizontal
    // speed is about 57, but only the vertical 5 counts.
    const Case cases[] = {
        {Vector(0.0f, -29.0f, 0.0f), false},
        {Vector(0.0f, -31.0f, 0.0f), true},
        {Vector(0.0f, 31.0f, 0.0f), true},
        {Vector(40.0f, -5.0f, 40.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity.y);
        TearDown();
        SetUp();
        RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
        RecordingPellixState* dead = addState(*player, Pellix::STATE_DEAD, "dead");
        player->getCharacterController()->setVelocity(c.velocity);
        // Called directly, without a step in between, so gravity cannot change the velocity just
        // set.
        player->checkFallSpeed();
        EXPECT_EQ(player->stateIs(Pellix::STATE_DEAD), c.dies);
        if (c.dies) {
            EXPECT_EQ(dead->manners, std::vector<deadstate::MannerOfDeath>{deadstate::MOD_ENDLESSFALL});
        }
    }
}

TEST_F(PellixTest, AClonesRangeIsTheDefaultAndItKeepsTheRest)
{
    addFloor();
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
    // These values differ from the tuning, so finding them in the copy proves that they came from
    // this player.
    player->setMaximumFallSpeed(17.0f);
    player->setJumpTriggerThreshold(0.3);
    player->setHeading(0.7f);
    player->getPlayerProgress()->setItem(3, true);

    RefPtr<Pellix> copy = static_cast<Pellix*>(player->clone());
    EXPECT_FLOAT_EQ(player->getRange(), 55.0f);
    EXPECT_FLOAT_EQ(copy->getRange(), 60.0f);
    EXPECT_FLOAT_EQ(copy->getMaximumFallSpeed(), 17.0f);
    EXPECT_DOUBLE_EQ(copy->getJumpTriggerThreshold(), 0.3);
    EXPECT_FLOAT_EQ(copy->getHeading(), 0.7f);
    ASSERT_NE(copy->getPlayerProgress(), nullptr);
    EXPECT_NE(copy->getPlayerProgress(), player->getPlayerProgress()) << "the progress is copied, not shared";
    EXPECT_TRUE(copy->getPlayerProgress()->hasItem(3));
    // The camera and its shake belong to the player that entered the world, and the copy has not
    // entered one.
    EXPECT_EQ(copy->getCamera(), nullptr);
    EXPECT_EQ(copy->getCameraShakeController(), nullptr);
}

TEST_F(PellixTest, LeavingTheWorldDropsTheProgressAndTheShake)
{
    addFloor();
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
    // Kept only to compare addresses. The controller may be gone once the player has left, so it
    // must not be used through this pointer.
    quarn::core::Controller* shake = player->getCameraShakeController();
    // A script may still hold the progress the player lets go of.
    RefPtr<pellix::PlayerProgress> held = player->getPlayerProgress();
    held->setItem(2, true);
    world->removeEntity(player.get());
    EXPECT_EQ(player->getPlayerProgress(), nullptr);
    EXPECT_TRUE(held->hasItem(2));
    // The test's reference is the last one, so the player has really let go and did not just hide
    // the progress.
    EXPECT_EQ(held->getReferenceCount(), 1);
    for (const auto* controller : stage.camera().getControllers())
        EXPECT_NE(controller, shake);
    EXPECT_EQ(player->getNode()->getParent(), nullptr);
}

TEST_F(PellixTest, AnUnknownPortalBeamsNobodyAndTheBeamPlacesTheBodyAtRest)
{
    addFloor();
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
    {
        quarn::test::LogCapture captured;
        player->jumpToPortal(3);
        EXPECT_TRUE(captured.contains(" Portal 3 wasnt found"));
        // A failed search must leave nothing behind that could beam the player later on.
        EXPECT_TRUE(player->getScheduler()->getTasks().empty());
    }

    RefPtr<TestEntity> portal = new TestEntity;
    portal->setNode(boxNode(Vector(4.0f, 2.0f, -3.0f), 0.5f, "portal").get());
    quarn::physics::Body* body = player->getBody();
    ASSERT_NE(body, nullptr);
    // Movement and spin are set first, so that the rest found after the beam is the work of the
    // beam.
    body->setLinearVelocity(Vector(1.0f, 2.0f, 3.0f));
    body->setAngularVelocity(Vector(0.0f, 1.0f, 0.0f));
    RefPtr<pellix::BeamTask> beam = new pellix::BeamTask(player.get(), portal.get());
    // The task is run by hand, which leaves the scheduler and any delay out of the test.
    beam->run();
    EXPECT_NEAR((body->position() - Vector(4.0f, 2.0f, -3.0f)).length(), 0.0f, 1e-4f);
    EXPECT_NEAR(body->linearVelocity().length(), 0.0f, 1e-6f);
    EXPECT_NEAR(body->angularVelocity().length(), 0.0f, 1e-6f);
    // For a unit quaternion, w = 1 means no rotation at all, so the body stands upright at the
    // portal.
    EXPECT_NEAR(body->orientation().w, 1.0f, 1e-6f);
}

// The dead state's ragdoll takes the skeleton of the player's own model and
// lives in the level's space.
TEST_F(PellixTest, TheRagdollReadsThePlayersSkeleton)
{
    CharacterDescription d;
    const char* const* joints = pellix::RagdollModel::BODY_BONE_NAMES;
    // The second entry of a bone is the index of its parent, with -1 for the root. The first two
    // names are the ragdoll's own body bones, so it can recognise them in this chain.
    d.bones = {{joints[0], -1, Vector(0.0f, 0.0f, 0.0f)},
               {joints[1], 0, Vector(0.0f, 0.5f, 0.0f)},
               {"head", 1, Vector(0.0f, 0.4f, 0.0f)}};
    d.meshes = {"body"};
    d.animations = {"idle"};
    quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
    quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
    mesh->addController(cal3d.get());
    // The model gets its skeleton before the player is made, and the player then finds the
    // animation controller there.
    pellixModel->setVisual(mesh.get());

    addFloor();
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
    ASSERT_NE(player->getCal3DAnimationController(), nullptr);
    // One evaluation at time 0 comes before the ragdoll is made, so that the skeleton has been
    // through the animation at least once.
    player->getCal3DAnimationController()->evaluate(0.0, 0.0);
    player->createRagdoll();
    pellix::RagdollModel* ragdoll = player->getRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    // The ragdoll takes over as bone handler of the same animation controller, which is how it can
    // steer the visible model.
    EXPECT_EQ(player->getCal3DAnimationController()->getBoneHandler(), ragdoll);
    ASSERT_EQ(ragdoll->getBones().size(), 3u);
    EXPECT_EQ(ragdoll->getBones()[2]->getName(), "head");
    EXPECT_EQ(ragdoll->getRoot()->getName(), joints[0]);

    // Counted after the ragdoll was created, so the increase below comes from build() alone.
    const std::size_t bodies = stage.space().getBodies().size();
    ragdoll->build();
    EXPECT_GT(stage.space().getBodies().size(), bodies) << "built in the level's space";
    // The ragdoll's physics is taken down while the level's space still exists, before the fixture
    // ends it.
    ragdoll->destroyPhysics();
}

} // namespace
} // namespace quarn::pebblewick::test
