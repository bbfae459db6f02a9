// The cutscene, follow, free-camera and free-fly states of the walking
// player: a level stage with input controllers, a scenario and a radio is
// the active level, the world's test stage stays the current one.

#include <gtest/gtest.h>

#include <cmath>

#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/cutscenestate.h"
#include "apps/pebblewick/pellix/followstate.h"
#include "apps/pebblewick/pellix/freecamerastate.h"
#include "apps/pebblewick/pellix/freeflystate.h"
#include "apps/pebblewick/scenario/creditstasks.h"
#include "apps/pebblewick/scenario/endcutscenetask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/baseinputcontroller.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "apps/pebblewick/stage/stage.h"
#include "tests/apps/pebblewick/pellix/walktestsupport.h"

namespace quarn::pebblewick::pellix::test {

namespace {

// An input controller of the level that only keeps its switch.
class IdleInputController : public BaseInputController
{
public:
    explicit IdleInputController(int identifier) : BaseInputController(identifier) {}
    void handleMessage(quarn::logic::message::Message*) override {}
};

// The level as the cutscene state reaches it: input controllers, a
// scenario with its bars, and a sound system with the radio.
class CutsceneLevel : public Stage, public LevelServices
{
public:
    // Both RefPtrs are filled in the body because the sound system takes this level and its
    // registry, which is declared first and so already built. The scenario gets a null pointer in
    // place of what it would otherwise be given.
    CutsceneLevel() : Stage("cutscenelevel", "", true), scenario(new Scenario(nullptr))
    {
        sounds = new soundsystem::SoundSystem(this, registry);
        radio = new soundsystem::Radio(nullptr);
        sounds->setRadio(radio.get());
    }
    // Members go in reverse order of declaration, so radio drops its reference before sounds does.
    // The sound system is told to let go of the radio while both still exist.
    ~CutsceneLevel() override { sounds->setRadio(nullptr); }

    soundsystem::SoundSystem* getSoundSystem() const override { return sounds.get(); }
    Scenario* getScenario() override { return scenario.get(); }
    quarn::objects::Node* getParticleScene() override { return nullptr; }
    quarn::objects::Node* getFluffScene() override { return nullptr; }
    renderer::UniformManager* getUniformManager() override { return nullptr; }
    PixelSampler* getPixelSampler() override { return nullptr; }
    quarn::objects::Node* getPlayerNode() override { return nullptr; }

    settings::SettingsRegistry registry;
    ScenarioRefPtr scenario;
    soundsystem::SoundSystemRefPtr sounds;
    soundsystem::RadioRefPtr radio;
};

// The level above as the active one, the world's stage as the current.
class CutsceneControl : public settings::StageControl
{
public:
    // instance() has to be read here, before the body installs this object, or there would be
    // nothing to go back to.
    CutsceneControl(settings::ControlledStage* level, settings::ControlledStage* current)
        : m_level(level), m_current(current), m_previous(instance())
    {
        setInstance(this);
    }
    // Puts back whatever was installed at construction, so nested controls must be destroyed in
    // the reverse order of their creation.
    ~CutsceneControl() override { setInstance(m_previous); }
    settings::ControlledStage* getActiveLevel() override { return m_level; }
    settings::ControlledStage* getCurrentStage() override { return m_current; }

private:
    settings::ControlledStage* m_level;
    settings::ControlledStage* m_current;
    settings::StageControl* m_previous;
};

// The antagonist as the world model lists it.
class CutsceneGhorm : public Actor
{
public:
    // The tests never hand this actor to the cutscene state. It is only an entity of the world, to
    // be told apart by this identifier.
    quarn::core::Identifier identifier() const override { return entitytypes::GHORM; }
    Entity* clone() const override { return new CutsceneGhorm(*this); }
};

// Takes the manner of death as the dead state does.
class CutsceneDeathState : public ToolState, public deadstate::MannerOfDeathStore
{
public:
    using ToolState::ToolState;
    // Appends instead of overwriting, so a test sees how often and in which order deaths were
    // reported. Dying twice would leave two entries.
    void setMannerOfDeath(deadstate::MannerOfDeath manner) override { manners.push_back(manner); }
    std::vector<deadstate::MannerOfDeath> manners;
};

float planarDistance(const Vector& a, const Vector& b)
{
    // Height is left out: a goal straight above the player is at distance 0.
    return std::hypot(a.x - b.x, a.z - b.z);
}

float distance(const Vector& a, const Vector& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

} // namespace

class CutsceneStatesTest : public WalkFixture
{
protected:
    // The control is installed before addPlayer, so the level is already the active one while the
    // player is built. Only two ids are added by hand; inputOn also finds INPUT_PELLIX on the
    // level once the player is there.
    void SetUp() override
    {
        WalkFixture::SetUp();
        addFloor();
        control = std::make_unique<CutsceneControl>(&level, &stage);
        for (int id : {stage::INPUT_CUTSCENE, stage::INPUT_LEVEL}) {
            RefPtr<IdleInputController> controller = new IdleInputController(id);
            // The local reference ends with each pass; the level's list of references keeps the
            // controller alive.
            level.addInputController(controller.get());
        }
        // The cutscene's controller starts switched off, so that finding it on later proves that
        // entering the state did it.
        level.enableInputController(stage::INPUT_CUTSCENE, false);
        addPlayer();
        // Lets the world run a little before a test reads positions and directions or switches
        // states.
        frame(10);
    }

    // The world is taken down while the level is still the active one, and only then is the former
    // control put back. One test calls this and SetUp by hand to get a fresh player, so the pair
    // must stay repeatable.
    void TearDown() override
    {
        WalkFixture::TearDown();
        control.reset();
    }

    // Whether every input controller of the level with the id is on.
    bool inputOn(int identifier) const
    {
        // Starts as false so that an id with no controller at all counts as off. One disabled
        // controller among several with the same id also gives false.
        bool found = false;
        for (const BaseInputControllerRefPtr& controller : level.getInputControllers())
            if (controller->getIdentifier() == identifier) {
                if (!controller->isEnabled())
                    return false;
                found = true;
            }
        return found;
    }

    cutscenestate::CutSceneState& cutscene() const
    {
        // The cast is unchecked and relies on the player's table holding a CutSceneState at this
        // index, which the first test confirms by name.
        return *static_cast<cutscenestate::CutSceneState*>(player->getState(Pellix::STATE_CUTSCENE));
    }
    PellixState& state(int index) const { return *player->getPellixState(index); }
    strategies::InputStrategy& inputOf(int index) const { return *state(index).getInputStrategy(); }

    quarn::objects::NodeRefPtr targetAt(const Vector& at)
    {
        // The node is hung into the scene as well as returned, since callers pass
        // targetAt(...).get() on and drop the returned reference at the end of the statement.
        // Targets are not taken out again, so several may stand in the scene at once.
        quarn::objects::NodeRefPtr node = new quarn::objects::Node;
        node->setTranslation(at);
        stage.levelScene().addChild(node.get());
        return node;
    }

    // Declared before control, which keeps a plain pointer to it: the control is then destroyed
    // first even if TearDown did not run.
    CutsceneLevel level;
    std::unique_ptr<CutsceneControl> control;
};

TEST_F(CutsceneStatesTest, PlayerStateTableHoldsTheFourStatesAtTheirIndices)
{
    EXPECT_STREQ(state(Pellix::STATE_FOLLOW).getName(), "FollowState");
    EXPECT_STREQ(state(Pellix::STATE_FREEFLY).getName(), "FreeFlyState");
    EXPECT_STREQ(state(Pellix::STATE_FREECAMERA).getName(), "FreeCameraState");
    EXPECT_STREQ(state(Pellix::STATE_CUTSCENE).getName(), "CutSceneState");
    // The cutscene moves camera and model as walking does.
    EXPECT_EQ(cutscene().getCameraStrategy(), walk().getCameraStrategy());
    EXPECT_EQ(cutscene().getAnimationStrategy(), walk().getAnimationStrategy());
    EXPECT_EQ(cutscene().getOcclusionLimit(), 0.0f);
    EXPECT_EQ(state(Pellix::STATE_FREEFLY).getOcclusionLimit(), PellixState::DEFAULT_OCCLUSION_LIMIT);
}

// Two rounds with opposite radio settings show that leaving restores the setting found on entry. A
// state that simply showed the bubble again would pass the first round and fail the second.
TEST_F(CutsceneStatesTest, CutsceneSwitchesInputAndRadioAndLeavingRestoresThem)
{
    for (bool hiddenBefore : {false, true}) {
        SCOPED_TRACE(hiddenBefore ? "song bubble hidden before" : "song bubble shown before");
        level.radio->setSongBubbleHidden(hiddenBefore);
        // Starts the round with no calls, so the check for emptiness at the end speaks of this
        // round alone.
        level.scenario->clearCalls();
        BarController& bars = *level.scenario->getBarController();
        bars.setShownHeight(0.12f);
        // Current and shown height differ on purpose. If leaving did not raise the bars at once,
        // the later check would not read 0.12.
        bars.setBarHeight(0.03f);
        bars.setShown(true);
        // Run and strafe start away from zero, so the zeros checked after the switch can only come
        // from entering the cutscene.
        character().setRun(3.0f);
        character().setStrafe(1.0f);

        level.scenario->freeze();
        player->switchToState(Pellix::STATE_CUTSCENE);
        ASSERT_EQ(player->getCurrentState(), &cutscene());
        EXPECT_FALSE(inputOn(stage::INPUT_PELLIX));
        EXPECT_FALSE(inputOn(stage::INPUT_LEVEL));
        EXPECT_TRUE(inputOn(stage::INPUT_CUTSCENE));
        EXPECT_TRUE(level.radio->isSongBubbleHidden());
        EXPECT_EQ(character().getRun(), 0.0f);
        EXPECT_EQ(character().getStrafe(), 0.0f);
        frame(5);

        // The script queued a step and moved a node meanwhile.
        level.scenario->appendTask(new EndCutsceneTask(level.scenario.get(), 5.0));
        // The node carries the controller, and the scenario knows it as well. Leaving must undo
        // both ties: getControllable() becomes null and the scenario's list becomes empty.
        quarn::objects::NodeRefPtr moved(new quarn::objects::Node());
        quarn::core::RefPtr<CreditsMoveController> mover(new CreditsMoveController(1.0f));
        moved->addController(mover.get());
        level.scenario->attachController(mover.get());
        // The script took the camera elsewhere meanwhile.
        cameraController->setEnabled(false);
        cameraController->setControllable(nullptr);
        // The target is five units away and no frame runs before the switch, so it cannot be
        // cleared by arrival, only by leaving.
        cutscene().setFollowTarget(targetAt(position() + Vector(0.0f, 0.0f, 5.0f)).get());

        player->switchToState(Pellix::STATE_WALK);
        EXPECT_TRUE(inputOn(stage::INPUT_PELLIX));
        EXPECT_TRUE(inputOn(stage::INPUT_LEVEL));
        EXPECT_FALSE(inputOn(stage::INPUT_CUTSCENE));
        EXPECT_EQ(level.radio->isSongBubbleHidden(), hiddenBefore);
        EXPECT_TRUE(cameraController->isEnabled());
        // The camera handed back is that of the current stage, not one of the active level.
        EXPECT_EQ(cameraController->getControllable(), &stage.camera());
        EXPECT_EQ(cutscene().getFollowTarget(), nullptr);
        EXPECT_EQ(character().getForwardInput(), 0.0f);
        // The director's queue and controllers went with the cutscene.
        EXPECT_TRUE(level.scenario->getQueue().empty());
        EXPECT_EQ(mover->getControllable(), nullptr);
        EXPECT_TRUE(level.scenario->getControllers().empty());
        EXPECT_TRUE(level.scenario->calls().empty());
        // Shown at once, then let go, so that the bars slide out.
        EXPECT_FLOAT_EQ(bars.getBarHeight(), 0.12f);
        EXPECT_FALSE(bars.isShown());
        EXPECT_FALSE(level.scenario->isFrozen());
        // The player's own input reaches it again.
        EXPECT_TRUE(player->getInputController()->isEnabled());
    }
}

// Entering and leaving are checked apart: the jump is dropped on the way in, while talk, look and
// goggles are reset on the way out.
TEST_F(CutsceneStatesTest, LeavingTheCutsceneGivesBackTheFaceAndTurnsTheAntagonistToThePlayer)
{
    RefPtr<controllers::AnimationController> animation = new controllers::AnimationController(player.get());
    player->setAnimationController(animation.get());
    // A jump is under way before the switch, so JUMP_NONE afterwards shows that entering cancelled
    // it.
    animation->setJumpKind(controllers::AnimationController::JUMP_RIGHT);

    quarn::objects::NodeRefPtr model = new quarn::objects::Node;
    model->addChild(quarn::pebblewick::test::boxNode(Vector(0.0f, 0.65f, 0.0f), 0.65f, "body").get());
    RefPtr<quarn::pebblewick::test::NodeResource> resource =
        new quarn::pebblewick::test::NodeResource(model.get());
    // Has to come before loadScene, which asks for the model by this same name.
    quarn::assets::ResourceManager::instance().registerResource("cutsceneghorm", resource.get());
    RefPtr<CutsceneGhorm> ghorm = new CutsceneGhorm;
    ghorm->setResetPosition(Vector(5.0f, 0.65f, 5.0f));
    ghorm->loadScene("cutsceneghorm");
    world->addEntity(ghorm.get());
    RefPtr<ActorAnimationController> ghormAnimation = new ActorAnimationController(ghorm.get());
    // This controller is given no target by the test, so the player's node found in it at the end
    // was set by leaving the cutscene.
    ghorm->setAnimationController(ghormAnimation.get());

    player->switchToState(Pellix::STATE_CUTSCENE);
    EXPECT_EQ(animation->getJumpKind(), controllers::AnimationController::JUMP_NONE);
    // The script makes the player talk, look about and lift the goggles.
    animation->say("hello");
    animation->setLookAtTarget(ghorm->getNode(), 2);
    animation->setGogglesDown(false);

    player->switchToState(Pellix::STATE_WALK);
    EXPECT_EQ(animation->getTalkText(), "");
    EXPECT_EQ(animation->getLookAtTarget(), nullptr);
    EXPECT_EQ(animation->getLookAtMode(), 0);
    EXPECT_TRUE(animation->areGogglesDown());
    EXPECT_EQ(ghormAnimation->getLookAtTarget(), player->getNode());
    EXPECT_EQ(ghormAnimation->getLookAtMode(), 1);
    // The player belongs to the fixture and outlives this test body, so it is parted from the
    // controller made here before the locals go.
    player->setAnimationController(nullptr);
}

// Each case lays a stone on the player's head and runs at most two steps by hand. An empty list of
// manners means that the cutscene must survive the strike.
TEST_F(CutsceneStatesTest, OnlyAHeavyStrikeOrAFallEndsTheCutsceneAndOnlyOnce)
{
    struct Case
    {
        const char* what;
        float mass;
        Vector velocity;
        std::vector<deadstate::MannerOfDeath> manners;
        bool fallingToDeath = false;
    };
    const Case cases[] = {
        {"a stone sliding off the head", 20.0f, Vector(2.0f, -1.0f, 0.0f), {}},
        {"a heavy stone falling fast", 200.0f, Vector(0.0f, -2.5f, 0.0f), {deadstate::MOD_HITBYSTONE}},
        // The fall kills first; the stone does not kill the dead again.
        {"a heavy stone on one falling to death",
         200.0f,
         Vector(0.0f, -2.5f, 0.0f),
         {deadstate::MOD_ENDLESSFALL},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A dead player cannot serve the next case, so the whole world is rebuilt. The test
        // framework's own SetUp covers the start and its TearDown the last round.
        TearDown();
        SetUp();
        // The player's table takes the state over; this plain pointer is read below and is good
        // only until the next TearDown.
        auto* dead = new CutsceneDeathState(player.get());
        player->createState(Pellix::STATE_DEAD, dead);
        // Stands in the table merely to count entries: a strike must either kill or do nothing,
        // never leave the player confused.
        player->createState(Pellix::STATE_CONFUSED, new ToolState(player.get()));
        player->switchToState(Pellix::STATE_CUTSCENE);
        // The centre lies 0.65 + 0.25 - 0.02 = 0.88 above the player's position. Being 0.02 short
        // of just touching, the stone overlaps the head and makes contact from the first step.
        RefPtr<Crystal> stone = addCrystal(position() + Vector(0.0f, 0.65f + 0.25f - 0.02f, 0.0f), c.mass,
                                           Entity::BO_DYNAMIC, 0.25f);
        stone->getBody()->setMass(c.mass);
        // Stops as soon as the cutscene is left. The heavy stone needs the second step to kill:
        // had it killed in the first, the last case would list MOD_HITBYSTONE instead of the fall.
        for (int i = 0; i < 2 && player->stateIs(Pellix::STATE_CUTSCENE); ++i) {
            // With a negative limit even a player standing on the floor counts as falling too
            // fast. It is set for the second step only, so that fall and strike meet in the same
            // update.
            if (c.fallingToDeath && i == 1)
                player->setMaximumFallSpeed(-1.0f);
            stone->getBody()->setLinearVelocity(c.velocity);
            stone->getBody()->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
            stage.time() += STEP;
            stage.space().simulate(stage.time(), STEP);
            // The simulation has just slowed or deflected the stone at the contact. Setting the
            // velocity again lets world->update judge the strike by the speed given in the case.
            stone->getBody()->setLinearVelocity(c.velocity);
            stone->getBody()->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
            world->update(stage.time(), STEP);
            stage.root().update(stage.time(), STEP);
        }
        EXPECT_EQ(player->stateIs(Pellix::STATE_CUTSCENE), c.manners.empty());
        // Compares the whole list, so a second report after the first death would fail here.
        EXPECT_EQ(dead->manners, c.manners);
        EXPECT_EQ(toolState(Pellix::STATE_CONFUSED).entries, 0);
    }
}

TEST_F(CutsceneStatesTest, CutsceneIsRefusedWhileDeadOrRestarting)
{
    // The enumerator is cast because a braced list in a range loop needs all its elements to have
    // one type.
    for (std::int32_t index : {std::int32_t(Pellix::STATE_DEAD), Pellix::STATE_TABLE_RESTART}) {
        SCOPED_TRACE(index);
        // A plain ToolState replaces whatever stood at the index, so the refusal has to hang on
        // the index and not on the kind of state.
        player->createState(index, new ToolState(player.get()));
        player->switchToState(index);
        level.radio->setSongBubbleHidden(false);
        player->switchToState(Pellix::STATE_CUTSCENE);
        EXPECT_EQ(player->getCurrentState(), player->getState(index));
        // The refusal must come before any side effect: had the entry code run, the bubble would
        // be hidden and the player's input off.
        EXPECT_FALSE(level.radio->isSongBubbleHidden());
        EXPECT_TRUE(inputOn(stage::INPUT_PELLIX));
        player->switchToState(Pellix::STATE_WALK);
    }
}

// At distance 2 and speed 1 the input is 0.5; at distance 10 it stops at the follow speed, 1 or
// 0.75. Both states are updated by hand on the same character and must agree, though only the
// cutscene is current.
TEST_F(CutsceneStatesTest, FollowInputGrowsWithDistanceUpToTheFollowSpeed)
{
    struct Case
    {
        float distance;
        float speed;
        float input;
    };
    player->switchToState(Pellix::STATE_CUTSCENE);
    auto& follow = static_cast<followstate::FollowState&>(state(Pellix::STATE_FOLLOW));
    for (const Case& c : {Case{2.0f, 1.0f, 0.5f}, Case{10.0f, 1.0f, 1.0f}, Case{10.0f, 0.75f, 0.75f}}) {
        SCOPED_TRACE(c.distance);
        // Straight ahead, and higher up: height does not count.
        const Vector ahead = position() + character().lookDirection() * c.distance + Vector(0.0f, 3.0f, 0.0f);
        // The target also lies 3 higher. If height counted, the first case would measure sqrt(4 +
        // 9) = 3.61 instead of 2 and give too large an input.
        quarn::objects::NodeRefPtr target = targetAt(ahead);
        cutscene().setFollowSpeed(c.speed);
        cutscene().setFollowTarget(target.get());
        cutscene().update(0.0, STEP);
        EXPECT_NEAR(character().getForwardInput(), c.input, 1e-4f);

        // Wipes the cutscene's result, or the next check could pass without the follow state doing
        // anything.
        character().setForwardInput(0.0f);
        follow.setFollowSpeed(c.speed);
        follow.setFollowTarget(target.get());
        follow.update(0.0, STEP);
        EXPECT_NEAR(character().getForwardInput(), c.input, 1e-4f);
    }
}

TEST_F(CutsceneStatesTest, ReachedTargetIsReleasedByTheCutsceneOnlyAndEmptyTargetStopsTheWalk)
{
    player->switchToState(Pellix::STATE_CUTSCENE);
    // The planar distance is sqrt(0.09 + 0.09) = 0.42, which both states take as having arrived.
    quarn::objects::NodeRefPtr near = targetAt(position() + Vector(0.3f, 0.0f, 0.3f));
    const float rotation = character().getCurrentRotation();

    character().setForwardInput(0.7f);
    cutscene().setFollowSpeed(1.0f);
    cutscene().setFollowTarget(near.get());
    cutscene().update(0.0, STEP);
    EXPECT_EQ(cutscene().getFollowTarget(), nullptr);
    EXPECT_EQ(character().getForwardInput(), 0.0f);

    auto& follow = static_cast<followstate::FollowState&>(state(Pellix::STATE_FOLLOW));
    // 0.7 is a value neither state would produce here, so finding it unchanged shows that the
    // follow state leaves the input alone on arrival. The cutscene sets it to 0 and drops the
    // target.
    character().setForwardInput(0.7f);
    follow.setFollowTarget(near.get());
    follow.update(0.0, STEP);
    EXPECT_EQ(follow.getFollowTarget(), near.get());
    EXPECT_EQ(character().getForwardInput(), 0.7f);
    EXPECT_EQ(character().getCurrentRotation(), rotation);

    character().setForwardInput(0.7f);
    // No update follows: setting an empty target must stop the walk by itself, or the player would
    // go on with the last input.
    cutscene().setFollowTarget(nullptr);
    EXPECT_EQ(character().getForwardInput(), 0.0f);
}

// A sixteenth of pi is about 0.196, so 0.15 is left alone while 1.0 on either side is turned by
// 0.4 within a step of 0.1. Only the size of the turn is checked here; the next test depends on
// its direction.
TEST_F(CutsceneStatesTest, HeadingIsCorrectedOnlyBeyondASixteenthOfPi)
{
    player->switchToState(Pellix::STATE_CUTSCENE);
    cutscene().setFollowSpeed(1.0f);
    const Vector f = character().lookDirection();
    // Level and at right angles to f, since f.x * f.z - f.z * f.x is 0. With the cosine and sine
    // below it places targets on a circle of radius 4, too far off to count as reached.
    const Vector side(f.z, 0.0f, -f.x);
    struct Case
    {
        float angle;
        float turn;
    };
    for (const Case& c : {Case{0.15f, 0.0f}, Case{1.0f, 0.4f}, Case{-1.0f, 0.4f}}) {
        SCOPED_TRACE(c.angle);
        const Vector to = f * (4.0f * std::cos(c.angle)) + side * (4.0f * std::sin(c.angle));
        quarn::objects::NodeRefPtr target = targetAt(position() + to);
        const float before = character().getCurrentRotation();
        cutscene().setFollowTarget(target.get());
        cutscene().update(0.0, 0.1);
        EXPECT_NEAR(std::fabs(character().getCurrentRotation() - before), c.turn, 1e-3f);
        // Turns the player back so that the next angle is again measured from the heading f.
        character().setCurrentRotation(before);
    }
}

// Each goal is 1 ahead and 4 to a side, sqrt(17) = 4.12 away, so the player must turn the right
// way to arrive. f is read once: the second goal starts from where the first walk ended but keeps
// the first heading as its measure.
TEST_F(CutsceneStatesTest, CutscenePlayerWalksToATargetBesideIt)
{
    player->switchToState(Pellix::STATE_CUTSCENE);
    const Vector f = character().lookDirection();
    for (float sideways : {4.0f, -4.0f}) {
        SCOPED_TRACE(sideways);
        const Vector goal = position() + f * 1.0f + Vector(f.z, 0.0f, -f.x) * sideways;
        cutscene().setFollowSpeed(1.0f);
        cutscene().setFollowTarget(targetAt(goal).get());
        // The cap of 600 frames keeps a player that circles its goal from hanging the test; the
        // check after the loop tells arrival from running out of frames.
        for (int i = 0; i < 600 && cutscene().getFollowTarget(); ++i)
            frame();
        EXPECT_EQ(cutscene().getFollowTarget(), nullptr);
        EXPECT_LE(planarDistance(position(), goal), 0.6f);
    }
}

// Pressing alone must not end the state. The free camera differs: there the same flag ends it on
// the press.
TEST_F(CutsceneStatesTest, FollowStateEndsWhenAToolIsReleased)
{
    player->switchToState(Pellix::STATE_FOLLOW);
    inputOf(Pellix::STATE_FOLLOW).pressTool(true, false, false);
    EXPECT_EQ(player->getCurrentState(), &state(Pellix::STATE_FOLLOW));
    inputOf(Pellix::STATE_FOLLOW).releaseTool(true, false, false);
    EXPECT_EQ(player->getCurrentState(), &walk());
}

// The distance is 1000 * dt * dt: a step of 1/60 gives 0.278 and one of 1/30 gives 1.111, four
// times as much for twice the time.
TEST_F(CutsceneStatesTest, FreeFlyDistanceGrowsWithTheSquareOfTheStep)
{
    player->switchToState(Pellix::STATE_FREEFLY);
    // While flying, the state moves the body itself, so the character must not drive it as well.
    // Leaving switches driving on again.
    EXPECT_FALSE(character().isDriving());
    strategies::InputStrategy& input = inputOf(Pellix::STATE_FREEFLY);
    PellixState& fly = state(Pellix::STATE_FREEFLY);
    for (auto [dt, expected] : {std::pair{1.0 / 60.0, 0.2777778f}, std::pair{1.0 / 30.0, 1.1111111f}}) {
        SCOPED_TRACE(dt);
        // Repeats with the key given afresh each time. Equal distances show that neither input nor
        // speed carries over from one update to the next.
        for (int i = 0; i < 3; ++i) {
            const Vector before = player->getBody()->position();
            input.forwardKey(1.0f);
            fly.update(0.0, dt);
            EXPECT_NEAR(distance(player->getBody()->position(), before), expected, 1e-4f);
        }
    }
    // Forward is where the camera looks.
    const Vector before = player->getBody()->position();
    input.forwardKey(1.0f);
    fly.update(0.0, 1.0 / 60.0);
    Vector moved = player->getBody()->position() - before;
    moved.normalize();
    const Vector view = stage.camera().direction();
    // Both directions are brought to unit length, so the product is the cosine of the angle
    // between them, and 1 means the same way.
    EXPECT_NEAR(moved.dot(view) / view.length(), 1.0f, 1e-3f);

    player->switchToState(Pellix::STATE_WALK);
    EXPECT_TRUE(character().isDriving());
    // The character keeps a position of its own. It must have taken over the body's place, or
    // walking would resume from somewhere else.
    EXPECT_LT(distance(character().getPosition(), player->getBody()->position()), 1e-4f);
}

// With a step of 0.1 the camera covers 1 unit, that is 10 per second. Holding the rope raises only
// the forward part to 4; sideways stays at 1.
TEST_F(CutsceneStatesTest, FreeCameraFliesFourTimesFasterForwardWithTheRopeHeld)
{
    player->switchToState(Pellix::STATE_FREECAMERA);
    // The controller has to be off, or it would go on placing the camera that this state moves.
    EXPECT_FALSE(cameraController->isEnabled());
    strategies::InputStrategy& input = inputOf(Pellix::STATE_FREECAMERA);
    PellixState& free = state(Pellix::STATE_FREECAMERA);
    quarn::objects::Camera& camera = stage.camera();
    constexpr double DT = 0.1;

    // Takes the input as a callable so that the position is read before it, then measures what one
    // update makes of it. Only the camera's movement is seen, not its direction.
    auto moveBy = [&](auto push) {
        const Vector before = camera.translationAbsolute();
        push();
        free.update(0.0, DT);
        return distance(camera.translationAbsolute(), before);
    };
    auto forward = [&] { input.forwardKey(1.0f); };
    auto sideways = [&] { input.sideKey(1.0f); };

    EXPECT_NEAR(moveBy(forward), 1.0f, 1e-4f);
    EXPECT_NEAR(moveBy(sideways), 1.0f, 1e-4f);
    input.pressTool(false, true, false);
    EXPECT_EQ(player->getCurrentState(), &free);
    EXPECT_NEAR(moveBy(forward), 4.0f, 1e-4f);
    EXPECT_NEAR(moveBy(sideways), 1.0f, 1e-4f);
    input.releaseTool(false, true, false);
    EXPECT_NEAR(moveBy(forward), 1.0f, 1e-4f);
    // Nothing gathered, nothing moves.
    EXPECT_NEAR(moveBy([] {}), 0.0f, 1e-6f);

    // The pad is heard and handed to the keys.
    input.forwardAxis(0.5f);
    EXPECT_EQ(input.getDevice(), strategies::InputStrategy::DEVICE_KEYBOARD);

    input.pressTool(true, false, false);
    EXPECT_EQ(player->getCurrentState(), &walk());
    EXPECT_TRUE(cameraController->isEnabled());
}

// Two looks are gathered before a single update, one for each axis and each from another device;
// the device of the last one stays.
TEST_F(CutsceneStatesTest, FreeCameraLookTurnsTheCameraWithoutLimits)
{
    player->switchToState(Pellix::STATE_FREECAMERA);
    strategies::InputStrategy& input = inputOf(Pellix::STATE_FREECAMERA);
    // The third value scales the first two: 2.0 * 1.0 gives 2.0 radians about the x axis, and the
    // next call gives 1.0 * 0.5 = 0.5 about y. 2.0 is more than a quarter turn (1.57), which a
    // limit on looking up or down would cut off.
    input.look(0.0f, 2.0f, 1.0f, false, false, false, strategies::InputStrategy::DEVICE_KEYBOARD);
    input.look(1.0f, 0.0f, 0.5f, false, false, true, strategies::InputStrategy::DEVICE_PAD);
    EXPECT_EQ(input.getDevice(), strategies::InputStrategy::DEVICE_PAD);
    // A step of zero still turns the camera, so the look is applied as gathered and not multiplied
    // by time.
    state(Pellix::STATE_FREECAMERA).update(0.0, 0.0);
    const quarn::math::Quaternion expected = quarn::math::Quaternion(Vector(1.0f, 0.0f, 0.0f), 2.0f) *
                                             quarn::math::Quaternion(Vector(0.0f, 1.0f, 0.0f), 0.5f);
    const quarn::math::Quaternion& q = stage.camera().getRotation();
    // A quaternion and its negative stand for the same rotation, hence the absolute value: the
    // product of two unit quaternions is 1 or -1 when they agree.
    EXPECT_NEAR(std::fabs(q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w), 1.0f,
                1e-5f);
}

} // namespace quarn::pebblewick::pellix::test
