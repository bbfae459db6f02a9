/*
 * Checks how PlayerProfile behaves in memory: its built-in tables, unlocking, statistics,
 * listeners, reset, texts and the hand-over to PlayerProgress and the save point. Statistics feed
 * achievements: after initAchievements, addStat reaches threshold listeners, which unlock the
 * matching achievement. Listener calls are observed through RecordingListener, whose copies in one
 * test share a journal, while log lines are read through LogCapture. Because listeners also write
 * to the journal when destroyed, each test declares the journal before the profile.
 */
#include "apps/pebblewick/persistence/playerprofile.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "apps/pebblewick/pellix/achievementlistener.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/pellix/progressstatlistener.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::persistence {
namespace {

using pellix::PlayerProgress;

// Writes what it is told into a shared journal, and that it was deleted.
class RecordingListener : public pellix::AchievementListener, public pellix::ProgressStatListener
{
public:
    // The journal is kept by reference, so it must outlive the listener: the destructor still
    // appends to it.
    RecordingListener(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal)
    {
    }
    // This entry makes ownership visible. A listener handed over with new shows up here once the
    // profile deletes it, and one that was removed first must not.
    ~RecordingListener() override { m_journal.push_back(m_name + " deleted"); }
    void achievementUnlocked(int index, PlayerProfile&) override
    {
        m_journal.push_back(m_name + " unlocked " + std::to_string(index));
    }
    void achievementsReset() override { m_journal.push_back(m_name + " reset"); }
    // The new value arrives before the old one, but the text puts the old one first: newValue 3
    // with oldValue 0 gives "0->3".
    void statChanged(int index, int newValue, int oldValue, PlayerProfile&) override
    {
        m_journal.push_back(m_name + " stat " + std::to_string(index) + " " + std::to_string(oldValue) + "->" +
                            std::to_string(newValue));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

TEST(PlayerProfileTest, ANewProfileHasTheBuiltinTablesAndNothingEarned)
{
    PlayerProfile profile;
    EXPECT_EQ(profile.getName(), "default");
    EXPECT_EQ(PlayerProfile("anna").getName(), "anna");
    ASSERT_EQ(profile.getAchievements().size(), 30u);
    // The parentheses matter: Flags(30, 0) is thirty zeros, while braces would make a list of the
    // two values 30 and 0.
    EXPECT_EQ(profile.getAchievementFlags(), PlayerProfile::Flags(30, 0));
    EXPECT_EQ(profile.getStats(), PlayerProfile::Flags(11, 0));
    EXPECT_TRUE(profile.getCollectedItems().empty());
    EXPECT_TRUE(profile.getHighScores().empty());
    ASSERT_NE(profile.getPersistentSavePoint(), nullptr);
    // Index 29 is the last of the thirty built-in achievements. An unknown id gives -1, never a
    // usable index.
    EXPECT_EQ(profile.achievementIndex("ZERO_DEATHS_ENDFIGHT"), 29);
    EXPECT_EQ(profile.achievementIndex("DOTTIES_SMUSH"), 23);
    EXPECT_EQ(profile.achievementIndex("NO_SUCH_THING"), -1);
    EXPECT_EQ(profile.getAchievements()[23].icon, "iconachieve_tut02");
}

TEST(PlayerProfileTest, TheBuiltinStatisticsFollowTheAchievementsByIndex)
{
    // Each row ties a STAT_ constant to the id and text at the same position. The two index checks
    // in the loop together fix the constants to 0 through 10 in this order, so reordering the
    // table or the constants alone fails here.
    const struct { int index; const char* id; const char* description; } expected[] = {
        {PlayerProgress::STAT_BORING_STONES, "BORING_STONES", "Extent of your Boring Stone collection"},
        {PlayerProgress::STAT_LASER_USED, "LASER_USED", "Number of times the Laser sliced stuff up"},
        {PlayerProgress::STAT_ROPE_USED, "ROPE_USED", "Number of times the Claw pulled stuff"},
        {PlayerProgress::STAT_ROCKET_USED, "ROCKET_USED", "Number of times the Rocket shoved stuff around"},
        {PlayerProgress::STAT_TAPES, "TAPES", "Awesome music tapes discovered"},
        {PlayerProgress::STAT_GODS, "GODS", "Thou hast this many Gods"},
        {PlayerProgress::STAT_BONUS, "BONUS", "Bonus stages reached"},
        {PlayerProgress::STAT_DEATHS, "DEATHS", "Number of buckets kicked"},
        {PlayerProgress::STAT_CUTS, "CUTS", "Number of things sliced"},
        {PlayerProgress::STAT_DOTTIES, "DOTTIES", "The Dottie murders"},
        {PlayerProgress::STAT_PERFORMATOR, "PERFORMATOR", "Number of rubble crepitations"},
    };
    const std::vector<PlayerProfile::Statistic>& statistics = PlayerProfile::getStatistics();
    // Fatal on purpose, as the loop reads expected[i] for every statistic and would run past the
    // array if there were more of them.
    ASSERT_EQ(statistics.size(), std::size(expected));
    ASSERT_EQ(PlayerProfile().getStats().size(), statistics.size());
    for (std::size_t i = 0; i < statistics.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(statistics[i].index, static_cast<int>(i));
        EXPECT_EQ(statistics[i].index, expected[i].index);
        // Both sides are C strings, so STREQ compares the characters; EXPECT_EQ would compare
        // addresses.
        EXPECT_STREQ(statistics[i].id, expected[i].id);
        EXPECT_STREQ(statistics[i].description, expected[i].description);
    }
}

TEST(PlayerProfileTest, StatisticsUnlockTheirAchievementsAtTheThresholds)
{
    struct Case
    {
        int stat;
        int belowThreshold;
        int threshold;
        int achievement;
    };
    // Each row is stat, last value that must not unlock, first value that must, and achievement
    // index. For {4, 16, 17, 8}, statistic 4 at 16 leaves achievement 8 locked and at 17 unlocks
    // it.
    const Case cases[] = {
        {0, 0, 1, 0},     {0, 999, 1000, 1},  {4, 16, 17, 8},     {1, 49, 50, 10},  {1, 999, 1000, 11},
        {3, 49, 50, 15},  {3, 999, 1000, 16}, {10, 99, 100, 14},  {9, 29, 30, 23},
    };
    for (const Case& c : cases) {
        // A fresh profile per row keeps counts apart: the rows for 1 and 1000 both use statistic
        // 0, and a leftover count would shift the second one.
        PlayerProfile profile;
        profile.initAchievements();
        profile.addStat(c.stat, c.belowThreshold);
        EXPECT_FALSE(profile.isAchievementUnlocked(c.achievement)) << c.achievement;
        // addStat takes an amount, not a total, so only the difference is added: 1000 - 999 = 1
        // brings the statistic exactly to the threshold.
        profile.addStat(c.stat, c.threshold - c.belowThreshold);
        EXPECT_TRUE(profile.isAchievementUnlocked(c.achievement)) << c.achievement;
    }
}

TEST(PlayerProfileTest, TheFirstStoneUnlocksOnceAndIsNotAnnouncedAgain)
{
    PlayerProfile profile;
    profile.initAchievements();
    quarn::test::LogCapture log;
    profile.addStat(0, 1);
    EXPECT_EQ(log.count("Unlocked achievement: STONES_FIRST"), 1u);
    profile.addStat(0, 1);
    // Searching for the bare id is stricter than the search above. It would also count an
    // "Achievement already unlocked: STONES_FIRST" line, so the second stone must not even attempt
    // a logged unlock.
    EXPECT_EQ(log.count("STONES_FIRST"), 1u);
    // The statistic keeps counting after its achievement is unlocked.
    EXPECT_EQ(profile.getStat(0), 2);
}

TEST(PlayerProfileTest, InitialisingTwiceDoesNotDoubleTheThresholdListeners)
{
    PlayerProfile profile;
    profile.initAchievements();
    const std::size_t listeners = profile.getStatListeners().size();
    profile.initAchievements();
    EXPECT_EQ(profile.getStatListeners().size(), listeners);
    // Nine is one listener for each stat and threshold pair in the table of the threshold test; a
    // new threshold changes both places.
    EXPECT_EQ(listeners, 9u);
}

TEST(PlayerProfileTest, UnlockingTellsListenersInOrderOnceAndRefusesBadIndexes)
{
    std::vector<std::string> journal;
    {
        // The profile lives in an inner block so that its destructor has run, and the "deleted"
        // entries are written, before the journal is compared.
        PlayerProfile profile;
        profile.addAchievementListener(new RecordingListener("a", journal));
        profile.addAchievementListener(new RecordingListener("b", journal));
        quarn::test::LogCapture log;
        EXPECT_TRUE(profile.unlockAchievement(12));
        // The repeated unlock returns false and logs, but reaches no listener: the expected
        // journal has a single "unlocked 12" for each of them.
        EXPECT_FALSE(profile.unlockAchievement(12));
        EXPECT_TRUE(log.contains("Unlocked achievement: PAR_EXACT"));
        EXPECT_TRUE(log.contains("Achievement already unlocked: PAR_EXACT"));
        // One below the range, the first index past the end, and a huge one. Since unlocking can
        // grow the flags, the size check below proves that a refused index did not enlarge them.
        for (int bad : {-1, 30, 1 << 30})
            EXPECT_FALSE(profile.unlockAchievement(bad)) << bad;
        EXPECT_EQ(profile.getAchievementFlags().size(), 30u);
    }
    // Listeners are told, and later deleted, in the order they were added.
    const std::vector<std::string> expected = {"a unlocked 12", "b unlocked 12", "a deleted", "b deleted"};
    EXPECT_EQ(journal, expected);
}

TEST(PlayerProfileTest, UnlockingGrowsFlagsThatAFileLeftShort)
{
    PlayerProfile profile;
    // Five flags stand for a stored array shorter than the achievement table. Unlocking index 29
    // must extend it to 30 before writing.
    profile.editAchievementFlags().resize(5);
    EXPECT_TRUE(profile.unlockAchievement(29));
    EXPECT_EQ(profile.getAchievementFlags().size(), 30u);
    EXPECT_EQ(profile.getAchievementFlags()[29], 1);
}

TEST(PlayerProfileTest, ScriptAchievementsAppendAndGrowTheFlags)
{
    PlayerProfile profile;
    // The returned index is the position behind the built-in achievements, so the first addition
    // gets 30 and the next one 31.
    EXPECT_EQ(profile.addScriptAchievement("SECRET", "Secret", "Find it.", "iconsecret"), 30);
    EXPECT_EQ(profile.getAchievementFlags().size(), 31u);
    EXPECT_EQ(profile.achievementIndex("SECRET"), 30);
    EXPECT_TRUE(profile.unlockAchievement(30));
    // Only this profile has it: another one keeps the built-in thirty,
    // also while this one adds more.
    PlayerProfile later;
    EXPECT_EQ(later.getAchievements().size(), 30u);
    EXPECT_EQ(later.achievementIndex("SECRET"), -1);
    EXPECT_EQ(profile.addScriptAchievement("OTHER", "Other", "Find it too.", "iconother"), 31);
    // Appending must leave the built-in entries at their indexes, because flags and listeners
    // refer to achievements by index.
    EXPECT_EQ(profile.getAchievements()[23].icon, "iconachieve_tut02");
    EXPECT_EQ(later.getAchievements().size(), 30u);
}

TEST(PlayerProfileTest, StatisticsGrowTellListenersAndRefuseBadIndexes)
{
    std::vector<std::string> journal;
    PlayerProfile profile;
    profile.addStatListener(new RecordingListener("s", journal));
    // Index 14 lies past the eleven built-in statistics, so the array grows to 15 entries and the
    // new one counts from 0.
    EXPECT_TRUE(profile.addStat(14, 3));
    EXPECT_EQ(profile.getStats().size(), 15u);
    // Negative amounts are accepted and announced like others: 3 - 1 gives "3->2".
    EXPECT_TRUE(profile.addStat(14, -1));
    // MAX_INDEX + 1 is the first index refused at the upper end. The limit keeps a wild index from
    // growing the array, as the unchanged size of 15 shows.
    for (int bad : {-1, PlayerProfile::MAX_INDEX + 1, 1 << 30})
        EXPECT_FALSE(profile.addStat(bad, 1)) << bad;
    EXPECT_EQ(profile.getStats().size(), 15u);
    const std::vector<std::string> expected = {"s stat 14 0->3", "s stat 14 3->2"};
    EXPECT_EQ(journal, expected);
}

TEST(PlayerProfileTest, RemovedListenersAreNeitherToldNorDeleted)
{
    std::vector<std::string> journal;
    // This listener is on the stack, so the profile must never delete it. Declared before the
    // inner block, it also outlives the profile.
    RecordingListener kept("kept", journal);
    {
        PlayerProfile profile;
        profile.addAchievementListener(&kept);
        // Added twice but removed once: a single removal must leave no second entry behind, or the
        // unlock below would still reach it.
        profile.addAchievementListener(&kept);
        profile.addStatListener(&kept);
        profile.removeAchievementListener(&kept);
        profile.removeStatListener(&kept);
        profile.unlockAchievement(0);
        profile.addStat(0, 1);
    }
    // Checked while the listener is still alive; its own "kept deleted" entry is written only when
    // the test ends.
    EXPECT_TRUE(journal.empty());
}

TEST(PlayerProfileTest, ResettingClearsFlagsAndStatisticsButKeepsTheRest)
{
    std::vector<std::string> journal;
    PlayerProfile profile;
    profile.addAchievementListener(new RecordingListener("r", journal));
    profile.unlockAchievement(3);
    profile.addStat(7, 4);
    profile.editCollectedItems() = {1, 0, 1};
    // Asking for a level without a record creates one, which is why one high score is expected
    // after the reset.
    profile.highScoreFor("tutorial");
    profile.getPersistentSavePoint()->setName("kept");
    quarn::test::LogCapture log;
    profile.resetProgress();
    EXPECT_TRUE(log.contains("Resetting player progress"));
    EXPECT_EQ(profile.getAchievementFlags(), PlayerProfile::Flags(30, 0));
    EXPECT_EQ(profile.getStats(), PlayerProfile::Flags(11, 0));
    EXPECT_EQ(profile.getCollectedItems(), (PlayerProfile::Flags{1, 0, 1}));
    EXPECT_EQ(profile.getHighScores().size(), 1u);
    EXPECT_EQ(profile.getPersistentSavePoint()->getName(), "kept");
    // The last entry must be the reset, after the earlier "r unlocked 3".
    EXPECT_EQ(journal.back(), "r reset");
}

TEST(PlayerProfileTest, AchievementTextsComeFromTheTableOrStayEnglish)
{
    PlayerProfile profile;
    // Translations are looked up by the hash of the English text. Only the title of achievement 10
    // gets one, so its description shows the fallback to English.
    profile.editAchievementTextTable()[hashText("Mr Fizz")] = L"Herr Zisch";
    std::wstring title = L"untouched", description = L"untouched";
    std::string icon;
    profile.getAchievementTexts(10, title, description, icon);
    EXPECT_EQ(title, L"Herr Zisch");
    EXPECT_EQ(description, L"Use the Laser 50 times.");
    EXPECT_EQ(icon, "iconachieve11");
    // Empty texts leave the caller's strings as they were, while the icon is still delivered.
    const int blank = profile.addScriptAchievement("BLANK", "", "", "iconblank");
    title = description = L"untouched";
    profile.getAchievementTexts(blank, title, description, icon);
    EXPECT_EQ(title, L"untouched");
    EXPECT_EQ(description, L"untouched");
    EXPECT_EQ(icon, "iconblank");
    icon = "same";
    // An index outside the table changes none of the outputs.
    profile.getAchievementTexts(99, title, description, icon);
    EXPECT_EQ(icon, "same");
}

TEST(PlayerProfileTest, CollectedItemsCarryOverIntoAProgress)
{
    PlayerProfile profile;
    // Only positive values count as collected: 1 and 2 do, -1 does not. The final 1 lies beyond
    // NUMBER_OF_ITEMS and must be ignored, not written past the progress's items.
    profile.editCollectedItems() = {0, 1, -1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    PlayerProgress progress;
    profile.copyCollectedItemsTo(progress);
    for (int index = 0; index < PlayerProgress::NUMBER_OF_ITEMS; ++index)
        EXPECT_EQ(progress.hasItem(index), index == 1 || index == 3) << index;
}

TEST(PlayerProfileTest, TheSavePointTakesACopyOfTheProgressWithNameAndPosition)
{
    PlayerProfile profile;
    PlayerProgress progress;
    progress.setLevelName("cliff");
    progress.setPlayTime(12.5);
    progress.setItem(4, true);
    profile.setPersistentSavePoint(progress, quarn::math::Vector(1.0f, 2.0f, 3.0f), "bridge");
    const PersistentSavePoint& saved = *profile.getPersistentSavePoint();
    EXPECT_EQ(saved.getName(), "bridge");
    EXPECT_EQ(saved.getPellixPosition().y, 2.0f);
    // A different address shows that the save point holds its own progress object; changing the
    // source further down confirms that nothing is shared.
    ASSERT_NE(saved.getPlayerProgress(), &progress);
    EXPECT_EQ(saved.getPlayerProgress()->getLevelName(), "cliff");
    EXPECT_EQ(saved.getPlayerProgress()->getPlayTime(), 12.5);
    EXPECT_TRUE(saved.getPlayerProgress()->hasItem(4));
    progress.setLevelName("changed later");
    EXPECT_EQ(saved.getPlayerProgress()->getLevelName(), "cliff");
}

} // namespace
} // namespace quarn::pebblewick::persistence
