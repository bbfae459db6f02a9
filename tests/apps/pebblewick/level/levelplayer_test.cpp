/*
 * Takes a player's progress through restores, pauses, the end of a level, starts from a save point
 * and developer cheats, on a level that borrows the world of the player's test stage. The progress
 * belongs to the player in the world, and a restore puts another player there, so the tests fetch
 * it anew through progress(). Frame times are set by hand, which makes the play times exact sums.
 * Profile saves go to a counting function instead of storage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/level/cutscene.h"
#include "apps/pebblewick/level/developinputcontroller.h"
#include "apps/pebblewick/level/levelworldmodellistener.h"
#include "apps/pebblewick/model/savepoint.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/highscore.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "quarn/input/inputmessages.h"
#include "quarn/logic/message/messagetype.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"
#include "tests/apps/pebblewick/model/levelobjectstestsupport.h"
#include "tests/support/logcapture.h"

namespace {

using namespace quarn::pebblewick;
using pellix::Pellix;
using pellix::PlayerProgress;
using quarn::math::Vector;
using quarn::pebblewick::test::TestLevel;

// Lives outside the fixture because the saver is a plain function and cannot carry a pointer to
// the running test.
int s_saves = 0;
void countSave(persistence::PlayerProfile&)
{
    ++s_saves;
}

// A level over the world of the player's test stage, with the player in it
// and the profile's saves counted.
class LevelPlayerTest : public quarn::pebblewick::test::LevelObjectsFixture
{
protected:
    void SetUp() override
    {
        LevelObjectsFixture::SetUp();
        level = new TestLevel("cliff", events);
        level->world = world;
        player = addPellix(Vector(0.0f, 1.0f, 0.0f, 1.0f));
        // Zeroed once the player is in and before the saver is installed, so each test counts from
        // nothing.
        s_saves = 0;
        persistence::PlayerProfile::setSaver(&countSave);
    }
    // The saver goes first, so that nothing saved during the teardown is counted, and the level is
    // released before the fixture takes down the world it points to.
    void TearDown() override
    {
        persistence::PlayerProfile::setSaver(nullptr);
        level = nullptr;
        // That the parent listeners have joined is remembered by the class and not by one level.
        // Without this, a later test's new profile would go without them.
        Level::forgetParentAchievementListeners();
        LevelObjectsFixture::TearDown();
    }
    // Goes through the world because the player member still points to the old player after a
    // restore.
    PlayerProgress& progress() { return *static_cast<Pellix*>(world->getPellix())->getPlayerProgress(); }
    void key(BaseInputController& controller, int code, bool alt = false)
    {
        quarn::input::KeyState state;
        state.keyCode = code;
        quarn::input::KeyboardMessage message(keydown.get(), state);
        message.m_alt = alt;
        controller.handleMessage(&message);
    }

    std::vector<std::string> events;
    quarn::core::RefPtr<TestLevel> level;
    quarn::core::RefPtr<Pellix> player;
    quarn::logic::message::MessageTypeRefPtr keydown{new quarn::logic::message::MessageType(1, "keydown")};
};

TEST_F(LevelPlayerTest, ARestoreBringsTheProgressBackButTheDeathsKeepCounting)
{
    Level::LevelWorldModelListener listener(level.get());
    world->addListener(&listener);
    progress().editStats()[PlayerProgress::STAT_BORING_STONES] = 2;
    progress().editStats()[PlayerProgress::STAT_DEATHS] = 1;
    progress().setPlayTime(10.0);
    progress().setItem(3, true);
    // The backup holds 2 stones, 1 death, 10 seconds and item 3. What is set after it differs in
    // each of these, so every check below can tell the saved value from the later one.
    world->backup();

    progress().editStats()[PlayerProgress::STAT_BORING_STONES] = 5;
    progress().editStats()[PlayerProgress::STAT_DEATHS] = 3;
    progress().setPlayTime(20.0);
    progress().setItem(4, true);
    world->restoreLast();
    step();

    ASSERT_NE(world->getPellix(), player.get()) << "the restore put a clone of the saved player in";
    EXPECT_EQ(progress().getStat(PlayerProgress::STAT_BORING_STONES), 2);
    // The later 3 survives, not the 1 in the backup, as otherwise each restore would wipe out the
    // death that led to it.
    EXPECT_EQ(progress().getStat(PlayerProgress::STAT_DEATHS), 3);
    EXPECT_DOUBLE_EQ(progress().getPlayTime(), 10.0);
    EXPECT_TRUE(progress().hasItem(3));
    EXPECT_FALSE(progress().hasItem(4));
    EXPECT_TRUE(progress().isConnected());
    // The listener is a local, so the world must let go of it before the test returns.
    world->removeListener(&listener);
}

TEST_F(LevelPlayerTest, PauseCountsPlayTimeResumeCountsPauseTimeAndPausingSavesTheProfile)
{
    progress().setLevelStart(2.0);
    progress().setPlayTime(1.0);
    level->setFrameTime(5.0);
    quarn::test::LogCapture log;
    level->pause();
    // 1 second already counted plus 5 - 2 since the level start gives 4.
    EXPECT_DOUBLE_EQ(progress().getPlayTime(), 4.0);
    // The start moves up to the moment of the pause, so the played span is not counted twice and
    // the pause can be measured from it.
    EXPECT_DOUBLE_EQ(progress().getLevelStart(), 5.0);
    // The text is built after the pause, so a match means the log was written once the play time
    // had been added.
    EXPECT_TRUE(log.contains(progress().toString()));
    EXPECT_EQ(s_saves, 1);

    level->setFrameTime(8.0);
    level->resume();
    // 8 - 5 = 3 seconds go to the pause time, and the play time stays at 4.
    EXPECT_DOUBLE_EQ(progress().getPauseTime(), 3.0);
    EXPECT_DOUBLE_EQ(progress().getLevelStart(), 8.0);
    EXPECT_DOUBLE_EQ(progress().getPlayTime(), 4.0);
}

TEST_F(LevelPlayerTest, ACheatedRunFinishesTheLevelAndSavesButLeavesTheHighScore)
{
    // The cheated run has to come first: its check expects a record of 0 stones, which the honest
    // run then raises to 4.
    for (bool cheated : {true, false}) {
        SCOPED_TRACE(cheated ? "cheated" : "honest");
        s_saves = 0;
        progress().editStats()[PlayerProgress::STAT_BORING_STONES] = 4;
        progress().setCheated(cheated);
        // Both times start from zero again, so each round comes to 30 seconds and not to a sum of
        // the two.
        progress().setLevelStart(0.0);
        progress().setPlayTime(0.0);
        level->setFrameTime(30.0);
        quarn::test::LogCapture log;
        level->updateHighScore();
        EXPECT_DOUBLE_EQ(progress().getPlayTime(), 30.0) << "the level was finished in the progress";
        EXPECT_EQ(log.contains("Cheats were used, skipping high score update"), cheated);
        EXPECT_EQ(profile->highScoreFor("cliff").boringStones, cheated ? 0 : 4);
        EXPECT_EQ(s_saves, 1);
    }
}

// A watched level over the same world: the title, whose cutscene loads
// the first level.
class WatchedLevel : public Cutscene
{
public:
    // The world is borrowed and already holds a player, so the title cannot be passed over merely
    // for lack of one.
    WatchedLevel(const std::string& name, WorldModel* world) : Cutscene(name, ""), m_world(world) {}
    WorldModel* getWorldModel() override { return m_world; }

private:
    WorldModel* m_world;
};

// Leaving a level by its script's loadLevel finishes it; leaving the title
// that way, however often, must not count as a run without the laser, the
// rope or the rocket, nor leave a score.
TEST_F(LevelPlayerTest, OnlyAPlayedLevelUnlocksTheEndOfLevelAchievements)
{
    const int endOfLevel[] = {17, 18, 19};
    quarn::core::RefPtr<WatchedLevel> title(new WatchedLevel("00intro", world));
    // Twice, because the achievements need a record from an earlier run; leaving once would not
    // show whether the title makes one.
    for (int leave = 0; leave < 2; ++leave) {
        title->initPlayerProfile(profile.get());
        title->updateHighScore();
    }
    for (int achievement : endOfLevel)
        EXPECT_FALSE(profile->isAchievementUnlocked(achievement)) << achievement;
    for (const persistence::HighScore& record : profile->getHighScores())
        EXPECT_NE(record.levelId, persistence::levelLeaderboardId("00intro")) << "the title has no score";
    // Leaving the title does not save the profile either.
    EXPECT_EQ(s_saves, 0);

    // A level played to its end without them unlocks them, once it has a
    // record from an earlier run.
    for (int run = 0; run < 2; ++run) {
        level->initPlayerProfile(profile.get());
        level->updateHighScore();
    }
    for (int achievement : endOfLevel)
        EXPECT_TRUE(profile->isAchievementUnlocked(achievement)) << achievement;
}

TEST_F(LevelPlayerTest, InitPlayerProfileStartsTheLevelOrRestoresTheStartSavePointOnce)
{
    progress().editStats()[PlayerProgress::STAT_TAPES] = 3;
    level->initPlayerProfile(profile.get());
    EXPECT_EQ(progress().getLevelName(), "cliff");
    // The 3 tapes set before the start are gone.
    EXPECT_EQ(progress().getStat(PlayerProgress::STAT_TAPES), 0) << "a fresh start clears the run's record";

    quarn::core::RefPtr<persistence::PersistentSavePoint> saved(new persistence::PersistentSavePoint());
    saved->getPlayerProgress()->setLevelName("cliff");
    saved->getPlayerProgress()->editStats()[PlayerProgress::STAT_TAPES] = 2;
    saved->setPellixPosition(Vector(0.0f, 1.0f, 4.0f, 1.0f));
    level->setStartSavePoint(saved.get());
    level->initPlayerProfile(profile.get());
    // With a start save point the progress is taken from it instead of being cleared.
    EXPECT_EQ(progress().getStat(PlayerProgress::STAT_TAPES), 2);
    EXPECT_EQ(level->getStartSavePoint(), nullptr);

    level->initPlayerProfile(profile.get());
    EXPECT_EQ(progress().getStat(PlayerProgress::STAT_TAPES), 0) << "the next start begins afresh";
}

// Walking through a persistent save point keeps it in the profile; the
// next start with game.level "continue" starts its level, and the level's
// start puts the player where it saved, with the progress it had there.
TEST_F(LevelPlayerTest, APersistentSavePointIsWhereContinueStarts)
{
    // Gives the progress its level name, which the save point copies and "continue" later looks
    // for.
    level->initPlayerProfile(profile.get());
    frame(20);
    addSavePoint(5.0f, "savepoint01", true);
    progress().editStats()[PlayerProgress::STAT_CUTS] = 2;
    // The save point stands at 5, so walking to 9 takes the player right through it.
    walkTo(*player, 9.0f);
    persistence::PersistentSavePoint* saved = profile->getPersistentSavePoint();
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->getName(), "savepoint01");
    ASSERT_NE(saved->getPlayerProgress(), nullptr);
    EXPECT_EQ(saved->getPlayerProgress()->getLevelName(), "cliff");
    // Kept by value, so the later start cannot change what is compared.
    const Vector savedAt = saved->getPellixPosition();

    // The new start: the player back at the level's start.
    player->getPellixCharacterController()->warp(Vector(0.0f, STAND_HEIGHT, 0.0f, 1.0f));
    // Reset so that the 2 expected at the end can come only from the save point.
    progress().editStats()[PlayerProgress::STAT_CUTS] = 0;
    StageManager manager;
    manager.addStage(level.get());
    settingsRegistry().setValue("game.level", "continue");
    manager.startDefaultStage();
    ASSERT_EQ(manager.getActivationQueue().size(), 1u);
    EXPECT_EQ(manager.getActivationQueue().front().get(), level.get());
    level->initPlayerProfile(profile.get());
    // Asked of the world again, in case the start put another player in.
    const Vector at = static_cast<Pellix*>(world->getPellix())->getPellixCharacterController()->getPosition();
    EXPECT_NEAR(at.z, savedAt.z, 0.01f) << "where it saved, not at the level's start";
    // The level starts at 0 and the save point is at 5, so a position beyond 3 rules out the
    // start.
    EXPECT_GT(at.z, 3.0f);
    EXPECT_EQ(progress().getStat(PlayerProgress::STAT_CUTS), 2);
    // The manager is a local and the level belongs to the fixture, so the stage is taken out
    // before the manager goes.
    manager.clearStages();
}

TEST_F(LevelPlayerTest, DeveloperCheatsMarkTheRunAndZWarpsThroughTheSavePointsHighestFirst)
{
    quarn::core::RefPtr<DevelopInputController> keys(new DevelopInputController(level.get()));
    key(*keys, DevelopInputController::KEY_K);
    for (int item = 0; item < PlayerProgress::NUMBER_OF_ITEMS; ++item)
        EXPECT_TRUE(progress().hasItem(item)) << item;
    EXPECT_TRUE(progress().getCheated());

    // Cleared before each cheat, so the flag checked afterwards was set by that cheat and not by
    // the one before.
    progress().setCheated(false);
    const int unlocked = profile->addScriptAchievement("BONUS_CLIFF", "Bonus", "Bonus", "bonus");
    profile->unlockAchievement(unlocked);
    key(*keys, DevelopInputController::KEY_K, true);
    EXPECT_FALSE(profile->isAchievementUnlocked(unlocked)) << "Alt+K resets the profile";
    EXPECT_TRUE(progress().getCheated());

    progress().setCheated(false);
    int id = 0;
    for (float z : {10.0f, 30.0f, 20.0f}) {
        ++id;
        // The ids follow the order of adding: 1 at z 10, 2 at z 30 and 3 at z 20. Neither the ids
        // nor the order of adding match the positions, so sorting by place would give another
        // sequence.
        addSavePoint(z, "save" + std::to_string(id), true)->setSavePointId(id);
    }
    // Sorted 3 (z 20), 2 (z 30), 1 (z 10); the first press moves to the
    // second of them.
    for (float z : {30.0f, 10.0f, 20.0f}) {
        // The index starts at 0 and is advanced before the warp: 1 leads to z 30, 2 to z 10, and
        // the third press wraps around to 0 and z 20.
        key(*keys, DevelopInputController::KEY_Z);
        EXPECT_FLOAT_EQ(player->getPellixCharacterController()->getPosition().z, z);
    }
    EXPECT_TRUE(progress().getCheated());
}

} // namespace
