// Save points and save monkeys with the player walking in on the Bullet
// test stage at fixed steps.
#include "apps/pebblewick/model/savepoint.h"

#include <cmath>
#include <string>
#include <vector>

#include "apps/pebblewick/model/savemonkey.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "tests/apps/pebblewick/model/levelobjectstestsupport.h"

namespace quarn::pebblewick::test {
namespace {

// The save point's name each time the profile was written.
std::vector<std::string> g_saved;

// Records what the profile holds each time it is written.
class LevelSavePointTest : public LevelObjectsFixture
{
protected:
    void SetUp() override
    {
        LevelObjectsFixture::SetUp();
        g_saved.clear();
        persistence::PlayerProfile::setSaver(
            [](persistence::PlayerProfile& saved) { g_saved.push_back(saved.getPersistentSavePoint()->getName()); });
    }
    void TearDown() override
    {
        persistence::PlayerProfile::setSaver(nullptr);
        LevelObjectsFixture::TearDown();
    }
};

TEST_F(LevelSavePointTest, WalkingInSavesOnceAndTheSavePointNeverComesBack)
{
    for (const bool persistent : {true, false}) {
        SCOPED_TRACE(persistent ? "persistent" : "not persistent");
        TearDown();
        SetUp();
        RefPtr<Pellix> player = addPellix(Vector(0.0f, STAND_HEIGHT, 0.0f));
        frame(20);
        // Held by the world alone, as the level builder leaves it.
        addSavePoint(5.0f, "checkpoint", persistent);
        const std::size_t before = backups();
        g_saved.clear();

        walkTo(*player, 9.0f);
        EXPECT_EQ(backups(), before + 1) << "one backup";
        ASSERT_EQ(plays("sounds.pellix.savepoint"), 1);
        EXPECT_EQ(played.front().slot, soundsystem::SoundSystem::SLOT_SFX);
        ASSERT_NE(player->getPellixAnimationController(), nullptr);
        EXPECT_EQ(player->getPellixAnimationController()->getRadioExpression(),
                  pellix::controllers::AnimationController::expressionIndex("radio_pulse"))
            << "the radio display pulses";
        EXPECT_EQ(world->getEntityByName("checkpoint"), nullptr);
        EXPECT_TRUE(world->getEntitiesOfType(SavePoint::IDENTIFIER).empty());
        persistence::PersistentSavePoint* record = profile->getPersistentSavePoint();
        ASSERT_NE(record, nullptr);
        if (persistent) {
            EXPECT_EQ(record->getName(), "checkpoint");
            EXPECT_NEAR(record->getPellixPosition().z, 4.0f, 0.3f) << "where the player stood on entering";
            EXPECT_EQ(record->getPellixPosition().w, 1.0f);
            EXPECT_NE(record->getPlayerProgress(), nullptr);
            EXPECT_EQ(g_saved, std::vector<std::string>{"checkpoint"}) << "written once, with the save point";
        } else {
            EXPECT_NE(record->getName(), "checkpoint") << "the profile is left alone";
            EXPECT_TRUE(g_saved.empty());
        }

        // The backup holds no save point: restoring it brings none back.
        world->restoreLast();
        frame(5);
        EXPECT_TRUE(world->getEntitiesOfType(SavePoint::IDENTIFIER).empty());
        EXPECT_EQ(backups(), before + 1);
        EXPECT_EQ(plays("sounds.pellix.savepoint"), 1);
    }
}

// A disabled save point lets the player through; enabled through its
// property while the player stands in it, it saves at once.
TEST_F(LevelSavePointTest, ADisabledSavePointWaitsUntilItsPropertyEnablesIt)
{
    RefPtr<Pellix> player = addPellix(Vector(0.0f, STAND_HEIGHT, 0.0f));
    frame(20);
    RefPtr<SavePoint> savePoint = addSavePoint(3.0f, "gate");
    const quarn::reflect::Value owner(static_cast<Entity*>(savePoint.get()));
    quarn::reflect::Property* enabled = owner.dynamicType()->getProperty(owner, "enabled");
    ASSERT_NE(enabled, nullptr);
    enabled->setValue(owner, quarn::reflect::Value(false));
    const std::size_t before = backups();

    walkTo(*player, 3.0f);
    frame(30);
    EXPECT_EQ(backups(), before);
    EXPECT_EQ(plays("sounds.pellix.savepoint"), 0);
    EXPECT_EQ(savePoint->getWorldModel(), world);

    enabled->setValue(owner, quarn::reflect::Value(true));
    frame(2);
    EXPECT_EQ(backups(), before + 1);
    EXPECT_EQ(plays("sounds.pellix.savepoint"), 1);
    EXPECT_EQ(savePoint->getWorldModel(), nullptr);
}

TEST_F(LevelSavePointTest, ASavePointHasOneHandlerHoweverOftenItIsAddedAndItsCloneNone)
{
    RefPtr<SavePoint> savePoint = addSavePoint(3.0f, "again", true);
    savePoint->setSavePointId(7);
    for (int round = 0; round < 3; ++round) {
        world->removeEntity(savePoint.get());
        EXPECT_EQ(savePoint->getSaveHandler(), nullptr);
        EXPECT_TRUE(savePoint->getEnterTriggerHandlers().empty());
        ASSERT_TRUE(world->addEntity(savePoint.get()));
        ASSERT_EQ(savePoint->getEnterTriggerHandlers().size(), 1u);
        EXPECT_EQ(savePoint->getEnterTriggerHandlers().front().get(), savePoint->getSaveHandler());
    }
    RefPtr<SavePoint> copy(static_cast<SavePoint*>(savePoint->clone()));
    EXPECT_EQ(copy->getSaveHandler(), nullptr);
    EXPECT_TRUE(copy->getEnterTriggerHandlers().empty());
    EXPECT_EQ(copy->getSavePointId(), 7);
    EXPECT_TRUE(copy->isPersistent());
    EXPECT_EQ(copy->getName(), "again");
}

// Called as a script would, with nothing held but by the world: leaving
// the world frees the save point and its handler during the call, and the
// backup is still taken.
TEST_F(LevelSavePointTest, TheSaveHandlerHoldsWhatItNeedsWhileItsSavePointLeaves)
{
    RefPtr<Pellix> player = addPellix(Vector(0.0f, STAND_HEIGHT, 0.0f));
    frame(5);
    SavePoint* savePoint = nullptr;
    trigger::TriggerHandler* handler = nullptr;
    {
        RefPtr<SavePoint> held = addSavePoint(30.0f, "faraway", true);
        savePoint = held.get();
        handler = held->getSaveHandler();
    }
    const std::size_t before = backups();
    ASSERT_TRUE(handler->canTrigger(savePoint, player.get()));
    handler->trigger(savePoint, player.get());
    frame();
    EXPECT_EQ(backups(), before + 1);
    EXPECT_EQ(plays("sounds.pellix.savepoint"), 1);
    EXPECT_EQ(profile->getPersistentSavePoint()->getName(), "faraway");
    EXPECT_TRUE(world->getEntitiesOfType(SavePoint::IDENTIFIER).empty());
}

// A retro run plays a story yard: its save points save the run, but the
// profile keeps the story's save point for Continue.
TEST_F(LevelSavePointTest, ASavePointOfARetroRunLeavesTheProfilesSavePointAlone)
{
    RefPtr<Pellix> player = addPellix(Vector(0.0f, STAND_HEIGHT, 0.0f));
    frame(20);
    profile->getPersistentSavePoint()->setName("story");
    stage.retroLevel = true;
    addSavePoint(5.0f, "checkpoint", true);
    const std::size_t before = backups();
    g_saved.clear();

    walkTo(*player, 9.0f);
    EXPECT_EQ(backups(), before + 1);
    EXPECT_EQ(plays("sounds.pellix.savepoint"), 1);
    EXPECT_TRUE(world->getEntitiesOfType(SavePoint::IDENTIFIER).empty());
    EXPECT_EQ(profile->getPersistentSavePoint()->getName(), "story");
    EXPECT_TRUE(g_saved.empty()) << "nothing of the profile changed";
}

// Landing near the monkey saves once; standing on saves no more; going out
// of reach and coming back saves again.
TEST_F(LevelSavePointTest, ASaveMonkeySavesOnceOnEachArrivalOnTheGround)
{
    RefPtr<SaveMonkey> monkey = new SaveMonkey;
    monkey->setNode(boxNode(Vector(3.0f, 0.5f, 4.0f), 0.5f, "monkey").get());
    ASSERT_TRUE(world->addEntity(monkey.get()));
    EXPECT_EQ(monkey->getResetBehavior(), Entity::RB_KEEP);
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 3.0f, 4.0f));
    pellix::PellixCharacterController* character = player->getPellixCharacterController();
    ASSERT_NE(character, nullptr);
    const std::size_t before = backups();

    int airborneFrames = 0;
    for (int i = 0; i < 120; ++i) {
        frame();
        if (character->getMovementState() == quarn::physics::CharacterController::MS_GROUNDED)
            break;
        ++airborneFrames;
        EXPECT_EQ(backups(), before) << "no save in the air, within reach";
    }
    ASSERT_GT(airborneFrames, 10);
    EXPECT_EQ(backups(), before + 1) << "saved on landing";
    EXPECT_EQ(plays("sounds.pellix.rebirth"), 1);
    const Vector reset = player->getResetPosition();
    EXPECT_NEAR(reset.y, character->getPosition().y, 0.05f) << "the reset position is where it landed";
    EXPECT_NEAR(reset.z, 4.0f, 0.05f);

    frame(120);
    EXPECT_EQ(backups(), before + 1) << "standing on saves no more";
    EXPECT_EQ(plays("sounds.pellix.rebirth"), 1);

    walkTo(*player, 12.0f);
    frame(10);
    EXPECT_EQ(backups(), before + 1);
    character->warp(Vector(0.0f, STAND_HEIGHT, 5.0f));
    frame(10);
    EXPECT_EQ(backups(), before + 2) << "a new arrival saves again";
    EXPECT_EQ(plays("sounds.pellix.rebirth"), 2);
    EXPECT_NEAR(player->getResetPosition().z, 5.0f, 0.5f) << "where it arrived";
}

} // namespace
} // namespace quarn::pebblewick::test
