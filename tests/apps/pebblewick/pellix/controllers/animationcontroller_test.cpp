#include "apps/pebblewick/pellix/controllers/animationcontroller.h"

#include <gtest/gtest.h>

#include <cal3d/animation_action.h>
#include <cal3d/coremodel.h>
#include <cal3d/mixer.h>
#include <cal3d/model.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/pellix/animationstrategy.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/apps/pebblewick/pellix/pellixcharacter.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"
#include "tests/support/silentsounds.h"

namespace quarn::pebblewick::test {
namespace {

using pellix::controllers::AnimationController;

// The model's visual: a sub-mesh for each of its meshes, driven by the
// generated Cal3D controller.
quarn::core::RefPtr<quarn::objects::Mesh> playerMesh(const CharacterDescription& d,
                                                     quarn::cal3d::Cal3DAnimationControllerRefPtr& cal3d)
{
    // The controller also goes back through the reference parameter, so the fixture keeps its own
    // hold on it besides the mesh's.
    cal3d = Cal3DCharacterGenerator::controller(d);
    quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
    for (std::size_t i = 0; i < d.meshes.size(); ++i) {
        quarn::core::RefPtr<quarn::objects::SubMesh> subMesh = new quarn::objects::SubMesh;
        mesh->addSubMesh(subMesh.get());
    }
    mesh->addController(cal3d.get());
    return mesh;
}

// Stands for a player state whose animation holds the stick at a deflection
// and runs the walk blend, as the walk state's does. With the game's
// offsets, deflections 0.2, 0.4 and 0.8 give the step, walk and run speeds.
class HoldSpeedStrategy : public pellix::strategies::AnimationStrategy
{
public:
    using AnimationStrategy::AnimationStrategy;
    // The input is set before the walk blend runs, and again on every update, so a test only has
    // to change the deflection.
    void update(double, double dt) override
    {
        Pellix* player = m_owner->getPellix();
        player->getPellixCharacterController()->setForwardInput(deflection);
        player->getPellixAnimationController()->updateWalkAnimation(dt);
    }
    // Takes effect with the next update; zero lets the player stand.
    float deflection = 0.0f;
};

class PlayerAnimationTest : public PellixFixture
{
protected:
    void SetUp() override
    {
        PellixFixture::SetUp();
        // A fixed seed makes random choices, such as the time until the next look, repeat from run
        // to run.
        seedGameGenerators(7);
        pellixModel->setVisual(playerMesh(pellixCharacter(), cal3d).get());
    }
    void TearDown() override
    {
        // The player goes first, while the sound system it may be playing through still exists.
        // The sound part runs only after addSounds; it stops the controllers, takes the system off
        // the stage and only then withdraws the sounds.
        if (player)
            player->clearStates();
        player = nullptr;
        if (soundSystem) {
            soundSystem->removeAllControllers();
            stage.soundSystem = nullptr;
            soundSystem = nullptr;
            quarn::assets::ResourceManager::instance().unregisterProvider(&sounds.provider());
            sounds.provider().clear();
        }
        PellixFixture::TearDown();
    }

    // The player on a floor, settled, in a state that holds it at a speed.
    void addPlayer()
    {
        addFloor();
        player = addPellix(Vector(0.0f, 1.0f, 0.0f));
        ASSERT_NE(animation(), nullptr);
        // The strategy is in place before the switch, so the first frame in the state already uses
        // it. The thirty steps let the player drop from its start height and come to rest on the
        // floor.
        holding = new HoldSpeedStrategy(addState(*player, Pellix::STATE_FOLLOW, "hold"));
        player->getPellixState(Pellix::STATE_FOLLOW)->setAnimationStrategy(holding.get());
        player->switchToState(Pellix::STATE_FOLLOW);
        step(30);
    }

    AnimationController* animation() const { return player->getPellixAnimationController(); }
    float weight(const char* name)
    {
        // An animation the model lacks gives -1, which no blend weight equals, so a misspelt name
        // fails the comparison.
        AnimationSlot* slot = animation()->findSlot(name);
        return slot ? slot->animation->quarn::animate::Animation::getWeight() : -1.0f;
    }
    // How many actions of the animation the model's mixer plays.
    int actions(const char* name)
    {
        AnimationSlot* slot = animation()->findSlot(name);
        CalModel* model = slot->animation->getModelGuard()->getModel();
        // Each action in the mixer points to the core animation it plays, so comparing that
        // pointer picks out the actions of this one animation. Finished actions leave the mixer,
        // so a count tells what plays now and not how often it was started.
        CalCoreAnimation* core = model->getCoreModel()->getCoreAnimation(slot->animation->getAnimationID());
        int count = 0;
        for (CalAnimationAction* action : model->getMixer()->getAnimationActionList())
            count += action->getCoreAnimation() == core ? 1 : 0;
        return count;
    }
    bool hidden(const char* mesh) const
    {
        quarn::objects::SubMesh* subMesh = player->getCal3DAnimationController()->findSubMesh(mesh);
        // An unknown mesh is reported as a failure here and then counts as not hidden.
        EXPECT_NE(subMesh, nullptr) << mesh;
        return subMesh && subMesh->isHidden();
    }
    void stepUntilGrounded()
    {
        // The bound of 240 steps turns a player that never lands into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 240 && player->getPellixCharacterController()->getMovementState() !=
                                       quarn::physics::CharacterController::MS_GROUNDED;
             ++i)
            step();
    }

    // The level's sound system with a second of silence under every key.
    void addSounds(const std::vector<std::string>& keys)
    {
        soundSystem = new soundsystem::SoundSystem(&stage);
        stage.soundSystem = soundSystem.get();
        quarn::assets::ResourceManager::instance().registerProvider(&sounds.provider());
        for (const std::string& key : keys)
            sounds.add(key);
    }
    // The keys of the sounds playing now.
    std::set<std::string> playing() const
    {
        // Being a set, it lists a key once even when two controllers play it.
        std::set<std::string> keys;
        for (const auto& controller : soundSystem->getControllers())
            keys.insert(controller->getKey());
        return keys;
    }

    quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d;
    RefPtr<Pellix> player;
    RefPtr<HoldSpeedStrategy> holding;
    soundsystem::SoundSystemRefPtr soundSystem;
    quarn::test::SilentSounds sounds;
};

TEST_F(PlayerAnimationTest, ThePlayerDrivesItsModelWithItsOwnController)
{
    addPlayer();
    ASSERT_EQ(player->getCal3DAnimationController()->getControllers().size(), 1u);
    EXPECT_EQ(player->getCal3DAnimationController()->getControllers().front(), animation());
    const auto& listeners = player->getPlayerProgress()->getListeners();
    EXPECT_NE(std::find(listeners.begin(), listeners.end(), animation()), listeners.end());

    // Leaving the world takes the listener off a progress others still hold.
    RefPtr<pellix::PlayerProgress> kept = player->getPlayerProgress();
    world->removeEntity(player.get());
    EXPECT_TRUE(kept->getListeners().empty());
    // Setting an item now must not reach the controller of a player that has left the world.
    kept->setItem(pellix::Items::RUCKSACK, true);
}

TEST_F(PlayerAnimationTest, SpeedsGiveTheLocomotionWeights)
{
    addPlayer();
    // The weights in each row add up to one. At speed 2.0, halfway to the 4.0 at which walking has
    // full weight, idle and walk share it at 0.5 each.
    const struct
    {
        float deflection, speed;
        float idle, smallStep, walk, run;
    } rows[] = {
        {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        {0.2f, 2.0f, 0.5f, 0.0f, 0.5f, 0.0f},
        {0.4f, 4.0f, 0.0f, 0.0f, 1.0f, 0.0f},
        {0.8f, 8.0f, 0.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.speed);
        holding->deflection = row.deflection;
        // The steps give the speed time to reach the new deflection and the blend of the previous
        // row time to fade.
        step(30);
        EXPECT_NEAR(player->getPellixCharacterController()->planarMovement().length(), row.speed, 1e-4f);
        // Upper and lower body have their own animations under the prefixes u and l, and must get
        // equal weights.
        for (const char* half : {"u", "l"}) {
            EXPECT_NEAR(weight((std::string(half) + "pellixidle").c_str()), row.idle, 1e-3f);
            EXPECT_NEAR(weight((std::string(half) + "pellixsmallstep").c_str()), row.smallStep, 1e-3f);
            EXPECT_NEAR(weight((std::string(half) + "pellixwalk").c_str()), row.walk, 1e-3f);
            EXPECT_NEAR(weight((std::string(half) + "pellixrun").c_str()), row.run, 1e-3f);
        }
    }

    // Stopping from a run: the run goes at once, the idle rises over its
    // fade-in time (0.1 s by default).
    holding->deflection = 0.0f;
    // With frames of a sixtieth of a second, one step covers about a sixth of the fade-in, well
    // below 0.5. Six more make about 0.117 seconds, past the 0.1 it needs.
    step();
    EXPECT_NEAR(weight("upellixrun"), 0.0f, 1e-6f);
    EXPECT_GT(weight("upellixidle"), 0.0f);
    EXPECT_LT(weight("upellixidle"), 0.5f);
    step(6);
    EXPECT_NEAR(weight("upellixidle"), 1.0f, 1e-6f);
}

TEST_F(PlayerAnimationTest, JumpsPlayByTheirSpeedAndLandOffALeg)
{
    addPlayer();
    const struct
    {
        float deflection, speed;
        const char* jump;
        int kind;
        bool lands;
    } rows[] = {
        {0.1f, 1.0f, "pellixjumpstand", AnimationController::JUMP_STAND, false},
        // The generated knees stand still: the right one is not ahead.
        {0.65f, 5.0f, "pellixjumpleft", AnimationController::JUMP_LEFT, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.speed);
        holding->deflection = row.deflection;
        step(40);
        EXPECT_NEAR(player->getPellixCharacterController()->planarMovement().length(), row.speed, 0.5f);
        const int landings = actions("upellixlandstand");
        player->jump();
        // A tap of the button: the jump is not held up, and the rise is not
        // kept up either (the player hands the character the world's time
        // where the character takes a duration of rise).
        player->getPellixCharacterController()->setJumpHeld(false);
        player->getPellixCharacterController()->jump(0.0f, 0.0);
        // Each row uses a different jump animation, so exactly one action is expected and not one
        // more than before.
        EXPECT_EQ(actions(row.jump), 1);
        EXPECT_EQ(animation()->getJumpKind(), row.kind);
        EXPECT_TRUE(animation()->isJumpLocked());
        // The player has to be off the ground first; otherwise stepUntilGrounded would return at
        // once, before the jump had begun.
        step(3);
        EXPECT_NE(player->getPellixCharacterController()->getMovementState(),
                  quarn::physics::CharacterController::MS_GROUNDED);
        stepUntilGrounded();
        // The loop stops as soon as the character is grounded, and this further frame lets the
        // animation react to the landing.
        step();
        EXPECT_EQ(actions("upellixlandstand") + actions("lpellixlandstand") > landings, row.lands);
        // Only the jump off a leg plays a landing and returns to JUMP_NONE. The standing jump is
        // still in its falling phase at this point.
        EXPECT_EQ(animation()->getJumpKind(),
                  row.lands ? AnimationController::JUMP_NONE : AnimationController::JUMP_STAND_FALLING);
        EXPECT_FALSE(animation()->isJumpLocked()) << "the lock is let go after a quarter second";
        // Lets the jump and landing run out before the next row counts its actions.
        step(70);
    }
}

TEST_F(PlayerAnimationTest, NoSecondJumpStartsWithinAQuarterSecond)
{
    addPlayer();
    step(10);
    animation()->playJump();
    // Five frames are about 0.08 seconds, so the lock still holds and the second call starts
    // nothing. The twelve further down bring it to about 0.28, past the quarter second.
    step(5);
    animation()->playJump();
    EXPECT_EQ(actions("pellixjumpstand"), 1);
    step(12);
    EXPECT_FALSE(animation()->isJumpLocked());
    animation()->playJump();
    EXPECT_EQ(actions("pellixjumpstand"), 2);
}

TEST_F(PlayerAnimationTest, EquipmentMeshesFollowTheItems)
{
    addPlayer();
    pellix::PlayerProgress& progress = *player->getPlayerProgress();
    for (const char* mesh : {"mpellixrucksack", "mpellixcassette", "mpellixradio", "mpellixweaponrucksack",
                             "mpellixweaponhand", "mpellixclaw", "mpellixcoil"})
        EXPECT_TRUE(hidden(mesh)) << mesh << " with no items";
    EXPECT_FALSE(hidden("mpellixbody"));

    // No step follows the item changes: the controller listens to the progress and switches the
    // meshes within the call.
    progress.setItem(pellix::Items::RUCKSACK, true);
    for (const char* mesh : {"mpellixrucksack", "mpellixcassette", "mpellixradio"})
        EXPECT_FALSE(hidden(mesh)) << mesh << " at once with the rucksack";
    progress.setItem(pellix::Items::TOOL, true);
    // Without arming, the tool is shown on the rucksack and not in the hand.
    EXPECT_FALSE(hidden("mpellixweaponrucksack"));
    EXPECT_TRUE(hidden("mpellixweaponhand"));

    // Arming takes the tool into the hand a little later, with the claw.
    progress.setItem(pellix::Items::BATTERY, true);
    animation()->arm();
    // The call to arm only begins the movement; the tool changes place during the fifteen steps
    // that follow.
    EXPECT_FALSE(animation()->isArmed());
    step(15);
    EXPECT_TRUE(animation()->isArmed());
    EXPECT_FALSE(hidden("mpellixweaponhand"));
    EXPECT_FALSE(hidden("mpellixclaw"));
    EXPECT_FALSE(hidden("mpellixcoil"));
    EXPECT_TRUE(hidden("mpellixweaponrucksack"));

    // Losing the tool while it is in the hand also ends the armed state, again without a step.
    progress.setItem(pellix::Items::TOOL, false);
    for (const char* mesh : {"mpellixweaponrucksack", "mpellixweaponhand", "mpellixclaw"})
        EXPECT_TRUE(hidden(mesh)) << mesh << " once the tool is lost";
    EXPECT_FALSE(animation()->isArmed());
    progress.setItem(pellix::Items::RUCKSACK, false);
    EXPECT_TRUE(hidden("mpellixrucksack"));

    // The claw in the world: the bone's model-space place, scaled and moved
    // as the character's scene is.
    quarn::objects::Node* scene = player->getScene();
    // Doubling the scale shows whether it is applied: the expected offsets of 0.6, 2.0 and 0.8 are
    // a bone at 0.3, 1.0 and 0.4 times two. The scene's translation is added afterwards, unscaled.
    scene->setScale(Vector(2.0f, 2.0f, 2.0f));
    const Vector claw = animation()->clawPosition();
    const Vector& at = scene->getTranslation();
    EXPECT_NEAR(claw.x, at.x + 0.6f, 1e-3f);
    EXPECT_NEAR(claw.y, at.y + 2.0f, 1e-3f);
    EXPECT_NEAR(claw.z, at.z + 0.8f, 1e-3f);
}

TEST_F(PlayerAnimationTest, AHitPlaysTheReactionOfItsSide)
{
    addPlayer();
    pellix::PellixCharacterController& character = *player->getPellixCharacterController();
    // The rows below are offsets from the character and name a side only for this fixed facing.
    character.setCurrentRotation(0.0f);
    const Vector at = character.getPosition();
    // Facing +z; across it, the up axis times the facing points to +x.
    const struct
    {
        Vector offset;
        const char* reaction;
    } rows[] = {
        {Vector(0.2f, 3.0f, 1.0f), "upellixhitfront"},
        {Vector(-0.3f, 0.0f, -1.0f), "upellixhitback"},
        {Vector(1.0f, -1.0f, 0.2f), "upellixhitleft"},
        {Vector(-1.0f, 0.0f, -0.3f), "upellixhitright"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reaction);
        const int before = actions(row.reaction);
        animation()->playHitAnimation(Vector(at.x + row.offset.x, at.y + row.offset.y, at.z + row.offset.z));
        EXPECT_EQ(actions(row.reaction), before + 1);
    }
    // A point straight above has no side.
    int all = 0;
    // The reactions are summed, since a hit from above must start none of the four. No frame runs
    // between the two sums, so no action can end and hide a new one.
    for (const auto& row : rows)
        all += actions(row.reaction);
    animation()->playHitAnimation(Vector(at.x, at.y + 2.0f, at.z));
    int after = 0;
    for (const auto& row : rows)
        after += actions(row.reaction);
    EXPECT_EQ(after, all);
}

TEST_F(PlayerAnimationTest, TheHeadTurnsToAVisiblePointOfInterestOnly)
{
    addPlayer();
    const Vector at = player->getPellixCharacterController()->getPosition();
    RefPtr<TestEntity> poi = addBox(Vector(at.x, at.y, at.z + 6.0f), Entity::BO_STATIC, 0.3f);
    auto choose = [&] {
        // A timer at zero makes the next frame choose again. Otherwise the old choice would stand
        // until the timer ran out, and the checks would read a stale target.
        animation()->setLookAtTimer(0.0);
        step();
        return animation()->getLookAtTarget();
    };

    EXPECT_EQ(choose(), nullptr) << "nothing is marked as a point of interest";
    poi->setPoi(true);
    EXPECT_EQ(choose(), poi->getNode());
    // The new waiting time lies between two and four seconds; the lower bound allows for one frame
    // already taken off it.
    EXPECT_GE(animation()->getLookAtTimer(), 2.0 - 1.0 / 60.0);
    EXPECT_LE(animation()->getLookAtTimer(), 4.0);

    // A wall between hides it; the head follows the body again.
    RefPtr<TestEntity> wall = addBox(Vector(at.x, at.y + 0.5f, at.z + 3.0f), Entity::BO_STATIC, 1.0f);
    EXPECT_EQ(choose(), nullptr);
    world->removeEntity(wall.get());
    EXPECT_EQ(choose(), poi->getNode());

    // One that leaves the world is dropped at the next frame.
    world->removeEntity(poi.get());
    // A plain step without touching the timer, because dropping a target that has left the world
    // must not wait for the next choice.
    step();
    EXPECT_EQ(animation()->getLookAtTarget(), nullptr);
}

// Without a look direction (a target at the character's own place) the
// weights stay as they were instead of becoming NaN.
TEST_F(PlayerAnimationTest, AZeroLookDirectionKeepsTheHeadWeights)
{
    addPlayer();
    const char* const looks[] = {"upellixlookup", "upellixlookleft", "upellixlookcenter", "upellixlookright",
                                 "upellixlookdown"};
    std::vector<float> before;
    for (const char* look : looks)
        before.push_back(weight(look));
    // Called directly and without a step, so nothing but this call can change the weights between
    // the two readings.
    animation()->updateLookAnimation(Vector(0.0f, 0.0f, 0.0f), 1.0 / 60.0);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Checked on its own so that a NaN is told apart from a weight that merely moved.
        EXPECT_FALSE(std::isnan(weight(looks[i]))) << looks[i];
        EXPECT_FLOAT_EQ(weight(looks[i]), before[i]) << looks[i];
    }
}

// A model lacking blended animations is reported when it is attached; the
// frame skips them.
TEST_F(PlayerAnimationTest, AModelLackingBlendsStillRunsItsFrames)
{
    CharacterDescription d;
    d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)}};
    d.meshes = {"mpellixbody"};
    d.animations = {"upellixidle", "upellixwalk"};
    // This replaces the full character from SetUp and has to come before addPlayer, as the player
    // takes its visual from the model when it is added.
    pellixModel->setVisual(playerMesh(d, cal3d).get());
    addPlayer();
    EXPECT_EQ(animation()->slot(AnimationController::LOWER_IDLE), nullptr);
    holding->deflection = 0.4f;
    EXPECT_NO_THROW(step(30));
    // The upper body still reaches full walk weight at deflection 0.4, although its lower half has
    // no walk to blend.
    EXPECT_NEAR(weight("upellixwalk"), 1.0f, 1e-3f);
    // The model has no jump animation at all, and asking for one must pass quietly.
    EXPECT_NO_THROW(animation()->playJump());
}

TEST_F(PlayerAnimationTest, FootstepLoopsRestartOnANewGround)
{
    addSounds({"sounds.pellix.grass.walking", "sounds.pellix.grass.running", "sounds.pellix.rock.walking",
               "sounds.pellix.rock.running"});
    // The ground is built here instead of by addPlayer, because each part needs its own sound
    // configuration. The boxes lie one behind the other along z, so holding forward carries the
    // player from grass onto rock.
    RefPtr<TestEntity> grass = addBox(Vector(0.0f, -5.0f, 0.0f), Entity::BO_STATIC, 5.0f);
    grass->setSoundConfiguration("grass");
    RefPtr<TestEntity> rock = addBox(Vector(0.0f, -5.0f, 10.0f), Entity::BO_STATIC, 5.0f);
    rock->setSoundConfiguration("rock");
    player = addPellix(Vector(0.0f, 1.0f, 0.0f));
    holding = new HoldSpeedStrategy(addState(*player, Pellix::STATE_FOLLOW, "hold"));
    player->getPellixState(Pellix::STATE_FOLLOW)->setAnimationStrategy(holding.get());
    player->switchToState(Pellix::STATE_FOLLOW);
    step(30);
    EXPECT_TRUE(playing().empty()) << "standing still";

    holding->deflection = 0.4f;
    step(5);
    // Both loops play together, and the speed only shifts the volume between them. At speed 4 the
    // running loop gets 4 / 8.5, about 0.47, and the walking loop the remaining 0.53.
    EXPECT_EQ(playing(),
              (std::set<std::string>{"sounds.pellix.grass.walking", "sounds.pellix.grass.running"}));
    soundsystem::SoundController* walking = animation()->getWalkingLoop();
    ASSERT_NE(walking, nullptr);
    EXPECT_LT(walking->getLoop(), 0) << "loops endlessly";
    EXPECT_NEAR(animation()->getRunningLoop()->getVolume(), 4.0f / 8.5f, 0.05f);
    EXPECT_NEAR(walking->getVolume() + animation()->getRunningLoop()->getVolume(), 1.0f, 1e-5f);

    // At speed 4, 180 frames cover about twelve units, more than the ten between the box centres,
    // so the limit is reached only if the player gets stuck.
    for (int i = 0; i < 180 && player->getPellixCharacterController()->getGroundEntity() != rock.get(); ++i)
        step();
    ASSERT_EQ(player->getPellixCharacterController()->getGroundEntity(), rock.get());
    // One more frame lets the controller notice the new ground. The set must then hold the rock
    // loops alone, so the grass loops have to be stopped and not just joined.
    step();
    EXPECT_EQ(playing(), (std::set<std::string>{"sounds.pellix.rock.walking", "sounds.pellix.rock.running"}));
    EXPECT_EQ(animation()->getFootstepPrefix(), "sounds.pellix.rock");

    holding->deflection = 0.0f;
    step(60);
    EXPECT_TRUE(playing().empty()) << "stopping ends the loops";
    // The pointer is cleared along with the sound, so a stopped loop is not held on to.
    EXPECT_EQ(animation()->getWalkingLoop(), nullptr);
}

} // namespace
} // namespace quarn::pebblewick::test
