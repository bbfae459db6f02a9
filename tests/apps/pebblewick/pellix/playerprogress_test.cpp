// The player's progress through a level: items and their table, collecting,
// the statistics mirrored from the profile, the level's start, save point
// and finish, and the texts shown of it.
#include "apps/pebblewick/pellix/playerprogress.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

#include "apps/pebblewick/audio/tapetitletable.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "quarn/objects/node.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using pellix::Items;
using pellix::PlayerProgress;
using persistence::PlayerProfile;

// A level whose name, kind and scenario a test chooses.
class NamedStage : public TestStage
{
public:
    std::string getLevelName() override { return name; }
    bool isRetroLevel() override { return retro; }
    // Null until a test sets a scenario, so most tests here also cover collecting and finishing
    // without one.
    Scenario* getScenario() override { return scenario.get(); }

    // This default belongs to no known story level, so finishing it gives neither a level item nor
    // an achievement for the level.
    std::string name = "testlevel";
    bool retro = false;
    ScenarioRefPtr scenario;
};

class RecordingListener : public PlayerProgress::ProgressListener
{
public:
    // Calls are kept in order and with repeats, so a missing, doubled or swapped notification
    // shows.
    void itemChanged(int index, bool flag) override { told.push_back({index, flag}); }
    std::vector<std::pair<int, bool>> told;
};

// The saver lambda captures nothing, so its count lives outside the fixture and each SetUp() sets
// it back to zero.
int g_saves = 0;

// Each test gets a fresh profile, which is made the current one because the progress is not handed
// a profile by the tests.
class PlayerProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlayerProfile::setCurrent(profile.get());
        g_saves = 0;
        PlayerProfile::setSaver([](PlayerProfile&) { ++g_saves; });
    }
    void TearDown() override
    {
        // The current profile and the saver are static state, so both are cleared before the
        // fixture's own profile goes away.
        PlayerProfile::setCurrent(nullptr);
        PlayerProfile::setSaver(nullptr);
    }

    // The name decides what collecting the entity means. The entity is in no world until a test
    // adds it.
    RefPtr<TestEntity> named(const std::string& name, const Vector& at = Vector(0.0f, 0.0f, 0.0f))
    {
        RefPtr<TestEntity> entity = new TestEntity;
        entity->setName(name);
        entity->setNode(boxNode(at).get());
        return entity;
    }

    // The profile's record of a level with the level's totals.
    void record(const std::string& level, int stones, int tapes, int laserPar = 0)
    {
        // The totals are what the collected counts are compared with. A laserPar of 0 leaves the
        // par unset.
        profile->setLevelTotals(level, stones, tapes);
        if (laserPar > 0)
            profile->setLaserPar(level, laserPar);
    }

    std::set<int> unlocked() const
    {
        std::set<int> result;
        // Walks the built-in achievements only and returns a set, so tests compare the complete
        // result and an extra unlock fails as well as a missing one.
        for (int i = 0; i < PlayerProfile::NUMBER_OF_BUILTIN_ACHIEVEMENTS; ++i)
            if (profile->isAchievementUnlocked(i))
                result.insert(i);
        return result;
    }

    RefPtr<PlayerProfile> profile = new PlayerProfile("test");
    // The stage is declared before the control that takes its address, so it is built first and
    // destroyed last.
    NamedStage stage;
    TestStageControl control{&stage};
};

TEST(ItemsTest, KeysAndUnlockables)
{
    // The level rows use bare numbers to pin the layout: the twenty tapes take 7 to 26 (tape_05 is
    // 11, tape_20 is 26), so levelintro follows at 27 and levelrun ends the levels at 35, one
    // before the boring stone.
    const struct
    {
        const char* key;
        int index;
    } cases[] = {
        {"battery", Items::BATTERY},
        {"goggles", Items::GOGGLES},
        {"hook", Items::HOOK},
        {"rucksack", Items::RUCKSACK},
        {"tool", Items::TOOL},
        {"rocket", Items::ROCKET},
        {"duzovevezu", Items::DUZOVEVEZU},
        {"tape_01", Items::TAPE1},
        {"tape_17", Items::TAPE17},
        {"tape_20", Items::TAPE20},
        {"levelintro", 27},
        {"level01", 28},
        {"level06", 33},
        {"leveloutro", 34},
        {"levelrun", 35},
        {"boringstone", Items::BORINGSTONE},
    };
    for (const auto& row : cases) {
        // Starting from -1 makes an index that was never written show up in the comparison.
        int index = -1;
        EXPECT_TRUE(Items::fromName(row.key, index)) << row.key;
        EXPECT_EQ(index, row.index) << row.key;
        EXPECT_EQ(Items::keyOf(row.index), row.key);
    }
    // Keys must match exactly: case counts, tape numbers have two digits and end at 20, and a
    // trailing space is not trimmed.
    for (const char* unknown : {"Battery", "tape_1", "tape_21", "", "boringstone "}) {
        int index = -1;
        EXPECT_FALSE(Items::fromName(unknown, index)) << unknown;
    }
    // Both neighbours of the valid range give an empty key.
    EXPECT_EQ(Items::keyOf(Items::COUNT), "");
    EXPECT_EQ(Items::keyOf(-1), "");
}

TEST(ItemsTest, TapeBubbles)
{
    // Credits read artist " - " title " # " composer.
    const std::string first = soundsystem::tapeTitleTable[0];
    const std::string artist = first.substr(0, first.find(" - "));
    // The 3 is the length of each separator. For "A - T # C" the dash part starts at 1 and the
    // hash part at 5, so the title starts at 4 and has 5 - 1 - 3 = 1 character.
    const std::string title = first.substr(first.find(" - ") + 3, first.find(" # ") - first.find(" - ") - 3);
    // The bubble shows image, artist and title; the composer after the hash is left out.
    EXPECT_EQ(Items::tapeBubbleText("tape_01"),
              "****[textures.bubbleimages.tape_01]****\n***" + artist + "***\n**" + title + "**");
    EXPECT_NE(Items::tapeBubbleText("tape_17").find("[textures.bubbleimages.tape_17]"), std::string::npos);
    // tape_18 and tape_20 are valid items but have no credits, so they get the same text as names
    // that are no tape at all.
    for (const char* other : {"tape_18", "tape_20", "battery", "nothing"})
        EXPECT_EQ(Items::tapeBubbleText(other), "Unknown tape") << other;
}

TEST(ItemsTest, FormattedTimesAndCounts)
{
    // Seconds are cut off, not rounded: 65.9 gives 01:05. Minutes run on without hours, so 1e9 s
    // is 16666666 minutes and 40 seconds. Times that are too large, infinite or not a number
    // become dashes, and 2e9 is already too large.
    const struct
    {
        double seconds;
        const char* text;
    } times[] = {
        {0.0, "00:00"},
        {9.99, "00:09"},
        {65.9, "01:05"},
        {600.0, "10:00"},
        {6000.0, "100:00"},
        {1e9, "16666666:40"},
        {2e9, "---"},
        {std::numeric_limits<double>::infinity(), "---"},
        {-std::numeric_limits<double>::infinity(), "---"},
        {std::numeric_limits<double>::quiet_NaN(), "---"},
    };
    for (const auto& row : times)
        EXPECT_EQ(pellix::formatTime(row.seconds), row.text) << row.seconds;
    // INT_MAX stands for a count without a value. One below it is printed in full, and negative
    // counts pass through.
    EXPECT_EQ(pellix::formatCount(INT_MAX), "---");
    EXPECT_EQ(pellix::formatCount(0), "0");
    EXPECT_EQ(pellix::formatCount(-3), "-3");
    EXPECT_EQ(pellix::formatCount(INT_MAX - 1), "2147483646");
}

TEST_F(PlayerProgressTest, ItemFlagsTellListenersAndTheProfileKeepsThem)
{
    RefPtr<PlayerProgress> progress = new PlayerProgress;
    RecordingListener listener;
    progress->addListener(&listener);
    progress->unlockItem(Items::HOOK);
    progress->lockItem(Items::HOOK);
    // Indexes on either side of the range must be ignored without telling the listener, which is
    // why only two calls are expected below.
    progress->setItem(Items::COUNT, true);
    progress->setItem(-1, true);
    EXPECT_FALSE(progress->hasItem(Items::HOOK));
    // Ends the test here if the list is too short, before the next line reads index 2.
    ASSERT_GE(profile->getCollectedItems().size(), 3u);
    EXPECT_EQ(profile->getCollectedItems()[Items::HOOK], 1) << "the profile still lists a locked item";
    EXPECT_EQ(profile->getCollectedItems().size(), 3u) << "only as far as the item";
    const std::vector<std::pair<int, bool>> expected = {{2, true}, {2, false}};
    // The hook has index 2; unlocking and locking it give one call each.
    EXPECT_EQ(listener.told, expected);
    progress->removeListener(&listener);
    progress->unlockItem(Items::TOOL);
    EXPECT_EQ(listener.told.size(), 2u);
}

TEST_F(PlayerProgressTest, CollectingItemsCountsTapesOneToSeventeenAndStones)
{
    // The columns are the item index and the growth of the two statistics. tape_18 sets its flag
    // but is not counted, and "pebble" is no item yet still lands among the collected entities.
    const struct
    {
        const char* name;
        int item;
        int tapes;
        int stones;
    } cases[] = {
        {"tape_05", 11, 1, 0},     {"tape_17", 23, 1, 0}, {"tape_18", 24, 0, 0},
        {"boringstone", 36, 0, 1}, {"battery", 0, 0, 0},  {"pebble", -1, 0, 0},
    };
    for (const auto& row : cases) {
        RefPtr<PlayerProgress> progress = new PlayerProgress;
        progress->startLevel(stage);
        // The rows share one profile whose totals keep growing, so only differences are compared
        // there. The run is new in each row and can be checked by its absolute count.
        const int tapesBefore = profile->getStat(PlayerProgress::STAT_TAPES);
        const int stonesBefore = profile->getStat(PlayerProgress::STAT_BORING_STONES);
        RefPtr<TestEntity> entity = named(row.name);
        progress->collectItem(entity.get());
        ASSERT_EQ(progress->getCollectedEntities().size(), 1u) << row.name;
        EXPECT_EQ(progress->getCollectedEntities()[0].get(), entity.get());
        if (row.item >= 0) {
            EXPECT_TRUE(progress->hasItem(row.item)) << row.name;
        }
        EXPECT_EQ(profile->getStat(PlayerProgress::STAT_TAPES) - tapesBefore, row.tapes) << row.name;
        EXPECT_EQ(profile->getStat(PlayerProgress::STAT_BORING_STONES) - stonesBefore, row.stones)
            << row.name;
        EXPECT_EQ(progress->getStat(PlayerProgress::STAT_TAPES), row.tapes) << "mirrored " << row.name;
    }
}

// The run counts from its start whatever the profile's totals, once per
// change however often it is connected, and never past the bound.
TEST_F(PlayerProgressTest, StatisticsMirrorTheProfileOnce)
{
    // These 40 cuts come before the run, so the run must show only the 1 + 2 = 3 that follow while
    // the profile reaches 43.
    profile->addStat(PlayerProgress::STAT_CUTS, 40);
    // Counts taken before the run exists, so the checks hold whatever listeners the profile
    // already has.
    const std::size_t achievementListeners = profile->getAchievementListeners().size();
    const std::size_t statListeners = profile->getStatListeners().size();
    {
        // The inner scope destroys the run at its closing brace, and the listener counts after it
        // show that it removed itself.
        RefPtr<PlayerProgress> progress = new PlayerProgress;
        progress->startLevel(stage);
        progress->connectStatistics();
        // The second call must add nothing. A doubled listener would count each change twice and
        // turn the 3 cuts below into 6.
        progress->connectStatistics();
        EXPECT_TRUE(progress->isConnected());
        EXPECT_EQ(progress->getStatListenerCount(), 2u);
        EXPECT_EQ(profile->getAchievementListeners().size(), achievementListeners + 1);
        EXPECT_EQ(profile->getStatListeners().size(), statListeners + 1);

        profile->addStat(PlayerProgress::STAT_CUTS, 1);
        profile->addStat(PlayerProgress::STAT_CUTS, 2);
        EXPECT_EQ(progress->getStat(PlayerProgress::STAT_CUTS), 3);
        EXPECT_EQ(profile->getStat(PlayerProgress::STAT_CUTS), 43);

        // Indexes beyond the eleven grow the list, but only below the bound.
        profile->addStat(20, 1);
        // Index 20 needs 21 entries, so the list grows from 11 to that size and no further.
        EXPECT_EQ(progress->getStat(20), 1);
        EXPECT_EQ(progress->getStats().size(), 21u);
        // Called directly, past the profile, with indexes too large or negative. Growing the list
        // for 1 << 30 would ask for over a billion entries, so the size must stay at 21.
        progress->statisticChanged(1 << 30, 1, 0, *profile);
        progress->statisticChanged(PlayerProgress::MAX_STAT_INDEX + 1, 1, 0, *profile);
        progress->statisticChanged(-1, 1, 0, *profile);
        EXPECT_EQ(progress->getStats().size(), 21u);

        profile->unlockAchievement(9);
        // The list holds the indexes of unlocked achievements, not one flag for each.
        EXPECT_EQ(progress->getAchievements(), PlayerProgress::Flags{9});
        // Resetting the profile must also empty the run's list, or the two would disagree.
        profile->resetProgress();
        EXPECT_TRUE(progress->getAchievements().empty());

        // A copy is not connected: changes reach the original only.
        RefPtr<PlayerProgress> copy = new PlayerProgress(*progress);
        EXPECT_FALSE(copy->isConnected());
        profile->addStat(PlayerProgress::STAT_DEATHS, 1);
        EXPECT_EQ(progress->getStat(PlayerProgress::STAT_DEATHS), 1);
        EXPECT_EQ(copy->getStat(PlayerProgress::STAT_DEATHS), 0);
    }
    // Gone with the progress; the profile goes on counting without it.
    EXPECT_EQ(profile->getAchievementListeners().size(), achievementListeners);
    EXPECT_EQ(profile->getStatListeners().size(), statListeners);
    profile->addStat(PlayerProgress::STAT_CUTS, 1);
}

TEST_F(PlayerProgressTest, TheLevelStartStoresAFreshRunWithTheProfilesItems)
{
    // A clock that is not at zero shows that the level start is taken from the stage.
    stage.time() = 12.0;
    stage.name = "02bridge";
    // Items 1 and 3 are set in the profile only, so the run can have them only by taking them over
    // at the start.
    profile->editCollectedItems() = {0, 1, 0, 1};
    RefPtr<PlayerProgress> progress = new PlayerProgress;
    // Leftovers of an earlier run: play time, a statistic and a collected entity, each of which
    // the level start has to clear.
    progress->setPlayTime(99.0);
    progress->editStats()[PlayerProgress::STAT_DEATHS] = 4;
    progress->addCollectedEntity(named("battery").get());
    progress->startLevel(stage);
    EXPECT_EQ(progress->getPlayTime(), 0.0);
    EXPECT_EQ(progress->getLevelStart(), 12.0);
    EXPECT_EQ(progress->getLevelName(), "02bridge");
    EXPECT_TRUE(progress->getCollectedEntities().empty());
    EXPECT_EQ(progress->getStat(PlayerProgress::STAT_DEATHS), 0);
    EXPECT_TRUE(progress->hasItem(1));
    EXPECT_TRUE(progress->hasItem(3));
    EXPECT_FALSE(progress->hasItem(0));
    // The pointer is kept to check later that the retro run neither replaces nor rewrites this
    // save point.
    persistence::PersistentSavePoint* saved = profile->getPersistentSavePoint();
    EXPECT_EQ(saved->getName(), "levelStart");
    ASSERT_NE(saved->getPlayerProgress(), nullptr);
    // The stored progress already has the profile's items, so they are taken over before the save
    // point is written.
    EXPECT_TRUE(saved->getPlayerProgress()->hasItem(3));
    EXPECT_EQ(g_saves, 1);

    // A retro run leaves the story's save point where it was.
    stage.retro = true;
    stage.name = "retro01";
    RefPtr<PlayerProgress> retro = new PlayerProgress;
    retro->startLevel(stage);
    // The run is named "retro" whatever the stage is called.
    EXPECT_EQ(retro->getLevelName(), "retro");
    EXPECT_EQ(profile->getPersistentSavePoint(), saved);
    EXPECT_EQ(saved->getName(), "levelStart");
    ASSERT_NE(saved->getPlayerProgress(), nullptr);
    // The story's level name is still in there, so the retro run did not store itself.
    EXPECT_EQ(saved->getPlayerProgress()->getLevelName(), "02bridge");
}

TEST_F(PlayerProgressTest, ASavePointRoundTripKeepsThePlayTime)
{
    WorldModel world(&stage.space());
    // The world is a local that the stage outlives, so the stage is given null again at the end.
    stage.setWorld(&world);
    RefPtr<TestEntity> tape = named("tape_03", Vector(4.0f, 0.5f, 2.0f));
    // The tape stands in the world so that restoring can find the same entity, which is compared
    // by pointer below.
    world.addEntity(tape.get());

    RefPtr<PlayerProgress> progress = new PlayerProgress;
    progress->startLevel(stage);
    progress->collectItem(tape.get());
    stage.time() = 42.5;
    progress->finishLevel(stage);
    // The level began at time 0, so the play time equals the clock.
    ASSERT_EQ(progress->getPlayTime(), 42.5);
    persistence::PersistentSavePoint savePoint;
    savePoint.setName("checkpoint");
    progress->storeInSavePoint(savePoint);

    // The level goes on from the save point later, in another run.
    RefPtr<PlayerProgress> restored = new PlayerProgress;
    RecordingListener listener;
    restored->addListener(&listener);
    // A leftover pause that restoring has to clear; otherwise it would carry over into the
    // restored run.
    restored->setPauseTime(3.0);
    // The clock has moved on to 100 in the meantime. Restoring must move the level start there and
    // keep the saved 42.5 s, so the gap does not count as play time.
    stage.time() = 100.0;
    restored->restoreSavePoint(savePoint, stage);
    EXPECT_EQ(restored->getPlayTime(), 42.5);
    EXPECT_EQ(restored->getPauseTime(), 0.0);
    EXPECT_EQ(restored->getLevelStart(), 100.0);
    EXPECT_TRUE(restored->hasItem(Items::TAPE3));
    EXPECT_EQ(restored->getStat(PlayerProgress::STAT_TAPES), 1);
    EXPECT_TRUE(restored->isConnected());
    EXPECT_EQ(restored->getListeners().size(), 1u) << "its own listeners stay";
    ASSERT_EQ(restored->getCollectedEntities().size(), 1u) << "the collected tape is taken out again";
    EXPECT_EQ(restored->getCollectedEntities()[0].get(), tape.get());
    stage.time() = 130.0;
    restored->finishLevel(stage);
    // The saved time plus the new stretch: 42.5 + (130 - 100) = 72.5 s, which the text cuts to
    // 01:12.
    EXPECT_EQ(restored->getPlayTime(), 72.5);
    EXPECT_NE(restored->toString().find(" time    : 01:12\n"), std::string::npos);
    stage.setWorld(nullptr);
}

TEST_F(PlayerProgressTest, FinishingALevelUnlocksItsAchievements)
{
    struct Row
    {
        const char* what;
        const char* level;
        bool retro;
        bool hasRecord;
        int laserPar;
        // The level's total, against which the tapes in the last entry of stats are compared.
        int tapesInLevel;
        // laser, rope, rocket, deaths, tapes
        int stats[5];
        std::set<int> achievements;
        // The one level item that finishing must give, or -1 for none.
        int levelItem;
    };
    // Some pairs to read together: 3 laser uses at a par of 3 give 12, while 2 or 0 uses give 13.
    // Achievement 19 is there without deaths and missing with 2. A level with 0 of 0 tapes does
    // not give 7, although 2 of 2 does. Without a record only the closing level's 21 is left, and
    // a retro level gives no achievement even with 1 of 1 tapes, but still its level item.
    const Row rows[] = {
        {"the first story level, clean",
         "01bcliff",
         false,
         true,
         3,
         2,
         {3, 1, 0, 0, 2},
         {7, 12, 19, 20, 24},
         28},
        {"under the laser par with deaths", "04pyramid", false, true, 3, 0, {2, 1, 1, 2, 0}, {13}, 31},
        {"no laser at all", "06summit", false, true, 3, 0, {0, 0, 0, 0, 0}, {13, 17, 18, 19, 29}, 33},
        {"the closing level without a record", "07outro", false, false, 0, 0, {0, 0, 0, 0, 0}, {21}, 34},
        {"a retro level", "02bridge", true, true, 0, 1, {0, 0, 0, 0, 1}, {}, 29},
        {"a level of no table", "testlevel", false, true, 0, 0, {1, 1, 1, 1, 0}, {}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Achievements stay in a profile once unlocked, so each row needs a new one, made current
        // before the run starts.
        profile = new PlayerProfile("test");
        PlayerProfile::setCurrent(profile.get());
        stage.name = row.level;
        stage.retro = row.retro;
        if (row.hasRecord)
            record(row.level, 0, row.tapesInLevel, row.laserPar);
        RefPtr<PlayerProgress> progress = new PlayerProgress;
        // The statistics are set after this call because the level start clears them. They are
        // written straight into the run, so the profile's own totals stay untouched.
        progress->startLevel(stage);
        const int stats[] = {PlayerProgress::STAT_LASER_USED, PlayerProgress::STAT_ROPE_USED,
                             PlayerProgress::STAT_ROCKET_USED, PlayerProgress::STAT_DEATHS,
                             PlayerProgress::STAT_TAPES};
        for (int i = 0; i < 5; ++i)
            progress->editStats()[stats[i]] = row.stats[i];
        progress->finishLevel(stage);
        EXPECT_EQ(unlocked(), row.achievements);
        const std::set<int> mirrored(progress->getAchievements().begin(), progress->getAchievements().end());
        EXPECT_EQ(mirrored, row.achievements) << "the run lists what it unlocked";
        // All seven story level items are checked, so a wrong extra one fails too. With -1 none
        // may be set.
        for (int item = 28; item <= 34; ++item)
            EXPECT_EQ(progress->hasItem(item), item == row.levelItem) << item;
        progress = nullptr;
    }
}

TEST_F(PlayerProgressTest, AllStonesOrTapesOfALevelUnlockTheirAchievements)
{
    stage.name = "02bridge";
    // The scenario records the calls it gets, which lets the test read the bubble texts.
    stage.scenario = new Scenario(nullptr);
    // Two stones and one tape in the level, so the second stone and the first tape complete their
    // sets.
    record("02bridge", 2, 1);
    RefPtr<PlayerProgress> progress = new PlayerProgress;
    progress->startLevel(stage);
    progress->collectItem(named("boringstone").get());
    EXPECT_FALSE(profile->isAchievementUnlocked(4));
    progress->collectItem(named("boringstone").get());
    EXPECT_TRUE(profile->isAchievementUnlocked(4));
    // One bubble for each stone, so index 1 is the second stone's.
    ASSERT_EQ(stage.scenario->calls().size(), 2u);
    EXPECT_EQ(stage.scenario->calls()[1],
              "showBubbleText(radio, ****[textures.bubbleimages.bubblestone]****\n\n     *2 of 2*, 2.5)");
    // The stones are complete but the tape is not: the two sets are judged apart.
    EXPECT_FALSE(profile->isAchievementUnlocked(7));
    progress->collectItem(named("tape_02").get());
    EXPECT_TRUE(profile->isAchievementUnlocked(7));
    stage.scenario->clearCalls();

    // The player's language says "of"; a quad overlay on screen keeps the
    // radio quiet.
    stage.scenario->editLanguageTable()[quarn::pebblewick::hashText("of")] = L"von";
    // Only the run's count goes back to zero; the profile has already counted two stones. The
    // bubble below reads 1, so it shows the run's count.
    progress->editStats()[PlayerProgress::STAT_BORING_STONES] = 0;
    progress->collectItem(named("boringstone").get());
    ASSERT_EQ(stage.scenario->calls().size(), 1u);
    EXPECT_EQ(stage.scenario->calls()[0],
              "showBubbleText(radio, ****[textures.bubbleimages.bubblestone]****\n\n     *1 von 2*, 2.5)");
    // The first argument false brings the quad on screen, and the assertion makes sure of it
    // before the silence is tested.
    stage.scenario->getBarController()->getQuadNode()->hide(false, true);
    ASSERT_TRUE(stage.scenario->isQuadOverlayShown());
    progress->collectItem(named("boringstone").get());
    EXPECT_EQ(stage.scenario->calls().size(), 1u);
    // The overlay goes away again, so that the silence checked below comes from the missing record
    // and not from the quad.
    stage.scenario->getBarController()->getQuadNode()->hide(true, true);

    // Without a record of the level nothing is shown or unlocked.
    stage.name = "05inside";
    RefPtr<PlayerProgress> other = new PlayerProgress;
    // The old run is dropped before the new one starts, so only one run follows the profile.
    progress = nullptr;
    other->startLevel(stage);
    other->collectItem(named("boringstone").get());
    EXPECT_EQ(stage.scenario->calls().size(), 1u);
    EXPECT_FALSE(profile->isAchievementUnlocked(6));
}

TEST_F(PlayerProgressTest, TheStatisticsText)
{
    RefPtr<PlayerProgress> progress = new PlayerProgress;
    progress->setPlayTime(125.0);
    // These names are no items. They raise c_items, while the tapes line comes from its own
    // statistic.
    progress->addCollectedEntity(named("a").get());
    progress->addCollectedEntity(named("b").get());
    // The values differ so that a swapped line shows. The text has its own order: stones are index
    // 0, tapes 4, deaths 7 and cuts 8. The values from 90 up sit at the indexes that the text does
    // not print.
    const int values[] = {5, 2, 3, 4, 6, 90, 91, 7, 8, 92, 93};
    for (int i = 0; i < PlayerProgress::NUMBER_OF_STATS; ++i)
        progress->editStats()[static_cast<std::size_t>(i)] = values[i];
    EXPECT_EQ(progress->toString(), " time    : 02:05\n"
                                    " c_items : 2\n"
                                    " tapes   : 6\n"
                                    " stones  : 5\n"
                                    " cuts    : 8\n"
                                    " deaths  : 7\n"
                                    " laser   : 2\n"
                                    " rope    : 3\n"
                                    " rocket  : 4\n");
}

} // namespace
} // namespace quarn::pebblewick::test
