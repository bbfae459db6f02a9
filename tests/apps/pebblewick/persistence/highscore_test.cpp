/*
 * Checks how a player's best results for a level are merged, given a checksum, keyed and found
 * again in a profile. Most tests feed a run into submitScore() or lay records straight into the
 * profile, then read the result back by field, by byte or by key. The key comes from
 * levelLeaderboardId(), and lookups must also find records left under an older key. Writing a
 * field by hand leaves the stored checksum behind, so renewChecksum() has to follow before such a
 * record counts as valid. Who owns an old key depends on the stages that exist when the lookup is
 * made.
 */
#include "apps/pebblewick/persistence/highscore.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/stage/stage.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/core/identifier.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::persistence {
namespace {

using pellix::PlayerProgress;

// A fresh record holds this in the counts where lower is better, so a real run beats it: the
// smaller of 2147483647 and 12 is 12.
constexpr int INT_WORST = std::numeric_limits<std::int32_t>::max();

// The last four parameters are all ints, so a swapped pair still compiles: the order is stones,
// laser uses, deaths, tapes.
PlayerProgress run(double time, int stones, int laser, int deaths, int tapes)
{
    PlayerProgress progress;
    progress.setPlayTime(time);
    progress.editStats()[PlayerProgress::STAT_BORING_STONES] = stones;
    progress.editStats()[PlayerProgress::STAT_LASER_USED] = laser;
    progress.editStats()[PlayerProgress::STAT_DEATHS] = deaths;
    progress.editStats()[PlayerProgress::STAT_TAPES] = tapes;
    return progress;
}

// A file that can't be opened gives an empty vector rather than an error, so callers must check
// the size before using the bytes.
std::vector<unsigned char> readFixture(const char* name)
{
    std::ifstream in(std::string(QUARN_TEST_DATA_DIR) + "/pebblewick/persistence/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HighScoreTest, ARecordIsByteForByteTheStoredFormatWithItsCrc)
{
    // Made outside the program: "ltutorial", 95.5 s, 3 of 40 stones, 12
    // laser uses against a par of 10, 2 deaths, 4 of 5 tapes, and the
    // CRC-32 of the first 60 bytes with the checksum field zero.
    const std::vector<unsigned char> fixture = readFixture("highscore_tutorial.bin");
    // Has to stop the test on a mismatch, because memcmp and memcpy below read this many bytes
    // from the fixture.
    ASSERT_EQ(fixture.size(), sizeof(HighScore));
    PlayerProfile profile;
    // A run carries neither totals nor par, yet both are among the compared bytes, so they are put
    // into the record separately.
    profile.setLevelTotals("tutorial", 40, 5);
    profile.setLaserPar("tutorial", 10);
    const HighScore& record = profile.submitScore(run(95.5, 3, 12, 2, 4), "tutorial");
    // Comparing raw memory also pins field order, widths, byte order and the reserved fields,
    // which checks by field would miss.
    EXPECT_EQ(std::memcmp(&record, fixture.data(), fixture.size()), 0);
    HighScore stored;
    std::memcpy(&stored, fixture.data(), sizeof stored);
    EXPECT_EQ(stored.crc, 0xca5b1e7bu);
    EXPECT_TRUE(HighScore::hasValidChecksum(stored));
    // The stored crc still belongs to 2 deaths, so the record no longer agrees with it.
    stored.deaths = 0;
    EXPECT_FALSE(HighScore::hasValidChecksum(stored));
}

TEST(HighScoreTest, TheChecksumIsZlibsCrcOfTheFirstSixtyBytesWithTheCrcFieldZero)
{
    // Records whose every byte differs, so that a byte taken in the wrong
    // place or left out changes the sum; the stored crc and the last four
    // bytes must not count.
    for (unsigned seed : {0u, 1u, 0x5Au, 0xFFu}) {
        HighScore record;
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        // Since 7 is odd, the values don't repeat within 256 steps: seed 0 gives 1, 8, 15 and so
        // on.
        for (std::size_t i = 0; i < sizeof record; ++i)
            bytes[i] = static_cast<unsigned char>(seed * 31u + i * 7u + 1u);
        unsigned char expected[sizeof(HighScore)];
        std::memcpy(expected, bytes, sizeof expected);
        // Zeroed in the copy, while the record keeps its non-zero crc: checksum() must leave that
        // field out by itself.
        std::memset(expected + offsetof(HighScore, crc), 0, sizeof record.crc);
        // The inner call returns zlib's starting value; the length of 60 leaves the last four
        // bytes out of the sum.
        const auto zlibSum = static_cast<std::uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), expected, 60));
        EXPECT_EQ(HighScore::checksum(record), zlibSum) << "seed " << seed;
        // Both fields lie outside the sum, so scrambling them must leave the result as it was.
        record.crc ^= 0xDEADBEEFu;
        record.reserved2 ^= 0xFFFFFFFFu;
        EXPECT_EQ(HighScore::checksum(record), zlibSum) << "seed " << seed;
        // A CRC-32 changes with any single flipped bit, so an equal sum here would mean that the
        // byte was never read. The positions must stay clear of the crc field, which is summed as
        // zero.
        for (std::size_t at : {std::size_t(0), std::size_t(7), std::size_t(31), std::size_t(55)}) {
            HighScore changed = record;
            reinterpret_cast<unsigned char*>(&changed)[at] ^= 0x01;
            EXPECT_NE(HighScore::checksum(changed), zlibSum) << "seed " << seed << " byte " << at;
        }
    }
}

TEST(HighScoreTest, EachFieldKeepsItsOwnBestAcrossRuns)
{
    PlayerProfile profile;
    // Taken as a copy, so that these checks see the first run's values whatever later submissions
    // do to the record.
    HighScore first = profile.submitScore(run(95.5, 3, 12, 2, 4), "cliff");
    EXPECT_EQ(first.time, 95.5);
    EXPECT_EQ(first.boringStones, 3);
    EXPECT_EQ(first.laserUses, 12);
    EXPECT_EQ(first.deaths, 2);
    EXPECT_EQ(first.tapes, 4);
    // Better in some fields and worse in others, so neither run can win as a whole: time min(95.5,
    // 120) = 95.5, stones max(3, 5) = 5, laser uses min(12, 20) = 12, deaths min(2, 0) = 0, tapes
    // max(4, 1) = 4.
    const HighScore& second = profile.submitScore(run(120.0, 5, 20, 0, 1), "cliff");
    EXPECT_EQ(second.time, 95.5);
    EXPECT_EQ(second.boringStones, 5);
    EXPECT_EQ(second.laserUses, 12);
    EXPECT_EQ(second.deaths, 0);
    EXPECT_EQ(second.tapes, 4);
    EXPECT_EQ(second.levelId, levelLeaderboardId("cliff"));
    EXPECT_TRUE(HighScore::hasValidChecksum(second));
    EXPECT_EQ(profile.getHighScores().size(), 1u);
}

TEST(HighScoreTest, MergeKeepsTheOldRecordsOwnFieldsAndMayWriteIntoIt)
{
    HighScore old = HighScore::fresh(7);
    old.laserPar = 9;
    old.totalBoringStones = 30;
    old.totalTapes = 2;
    // Its crc and totals start at zero, so the valid checksum at the end must come from merge(),
    // and the zero totals must not replace 30 and 2.
    HighScore better{};
    better.levelId = 99;
    better.time = 10.0;
    better.laserPar = 1;
    better.boringStones = -5;
    better.laserUses = -1;
    // The old record is input and output at once, so merge() must not lose an old value before it
    // has used it. Negative counts get no special treatment: stones max(0, -5) stays 0, while
    // laser uses fall to -1.
    HighScore::merge(old, better, old);
    EXPECT_EQ(old.levelId, 7u);
    EXPECT_EQ(old.laserPar, 9);
    EXPECT_EQ(old.totalBoringStones, 30);
    EXPECT_EQ(old.totalTapes, 2);
    EXPECT_EQ(old.time, 10.0);
    EXPECT_EQ(old.boringStones, 0);
    EXPECT_EQ(old.laserUses, -1);
    EXPECT_TRUE(HighScore::hasValidChecksum(old));
}

TEST(HighScoreTest, EveryLevelNameHasItsOwnRecord)
{
    // Names the old key told apart keep it, so old profiles' records are found.
    const char* const kept[] = {"pyramid", "01bcliff", "02bridge", "07outro", "insidethep1", "a"};
    // "insidethep1" has eleven characters, the longest a name can be before the old key cuts it.
    for (const char* name : kept)
        EXPECT_EQ(levelLeaderboardId(name), quarn::core::Identifier(std::string("l") + name).code()) << name;

    // Names the old key lost ('_' or '-' gave 0) or merged (the same first
    // eleven characters, or a difference of case) now differ from each other
    // and from every old key.
    const std::vector<std::string> names = {
        "pyramid",      "insidethepyr1", "insidethepyr2", "insidethepyr", "my_level",  "my-level",
        "other_level",  "mylevel",       "Pyramid",       "PYRAMID",      "_",         "-",
        "a_b",          "a-b",           "ab",            std::string(128, 'x'),      std::string(127, 'x') + "y"};
    // Compares each pair once. The last two names differ in their 128th character alone, so the
    // whole name has to enter the key.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(levelLeaderboardId(names[i]), 0u) << names[i];
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(levelLeaderboardId(names[i]), levelLeaderboardId(names[j])) << names[i] << " / " << names[j];
    }

    PlayerProfile profile;
    profile.editHighScores() = {HighScore::fresh(quarn::core::Identifier("lpyramid").code())};
    profile.editHighScores()[0].time = 42.0;
    EXPECT_EQ(profile.highScoreFor("pyramid").time, 42.0) << "an old profile's record is read";
    profile.highScoreFor("insidethepyr1");
    profile.highScoreFor("insidethepyr2");
    profile.highScoreFor("my_level");
    profile.highScoreFor("my-level");
    // The old record for pyramid plus four new ones: neither look-alike pair shares a record.
    EXPECT_EQ(profile.getHighScores().size(), 5u);
}

TEST(HighScoreTest, ARecordUnderTheOldKeyMovesToTheNewOne)
{
    // Before the hashed keys: "l" and the first eleven characters, case folded.
    const char* const levels[] = {"MyLevel", "Cave2", "insidethepyramid"};
    for (const char* level : levels) {
        SCOPED_TRACE(level);
        PlayerProfile profile;
        // Identifier does the folding and cutting, so "insidethepyramid" ends up under the key of
        // "insidethepy".
        HighScore old = HighScore::fresh(quarn::core::Identifier(std::string("l") + level).code());
        old.time = 42.0;
        // The time was set after fresh(), so the crc must be renewed or the lookup would meet a
        // record that doesn't match its sum.
        HighScore::renewChecksum(old);
        profile.editHighScores() = {old};
        quarn::test::LogCapture log;
        const HighScore& record = profile.highScoreFor(level);
        EXPECT_EQ(record.time, 42.0);
        EXPECT_EQ(record.levelId, levelLeaderboardId(level));
        EXPECT_TRUE(HighScore::hasValidChecksum(record));
        EXPECT_FALSE(log.contains("wrong checksum")) << log.text();
        // The same object comes back and the count stays at one: the record was given a new key,
        // not copied.
        EXPECT_EQ(&profile.highScoreFor(level), &record);
        EXPECT_EQ(profile.getHighScores().size(), 1u);
    }
    // A name the old key could not take had none to move.
    PlayerProfile profile;
    // Zero is what the old key made of a name with '_', so a lookup that trusted it would wrongly
    // claim this record. It stays, and a second one is added.
    profile.editHighScores() = {HighScore::fresh(0)};
    EXPECT_NE(profile.highScoreFor("my_level").levelId, 0u);
    EXPECT_EQ(profile.getHighScores().size(), 2u);
}

// The old key of a name is also the key of the level named by its first
// eleven characters case folded: the record stays with that level when the
// game has it, and moves only when no level of the game keeps it.
TEST(HighScoreTest, ARecordUnderTheOldKeyStaysWithTheLevelThatOwnsIt)
{
    struct Case
    {
        const char* level;
        const char* owner;
    };
    // In both cases the level's old key equals the owner's present key, through case in the first
    // and through length in the second.
    for (const Case& c : {Case{"Cave2", "cave2"}, Case{"insidethepyramid", "insidethepy"}}) {
        SCOPED_TRACE(c.level);
        // The profile is never handed this manager, yet its lookups depend on the stages in it, so
        // the stages must be in place first.
        StageManager stages;
        stages.addStage(new Stage(c.level, ""));
        stages.addStage(new Stage(c.owner, ""));
        PlayerProfile profile;
        HighScore owned = HighScore::fresh(levelLeaderboardId(c.owner));
        owned.time = 42.0;
        HighScore::renewChecksum(owned);
        profile.editHighScores() = {owned};

        // Asked before highScoreFor(), which adds a record for the level and would hide the
        // answer.
        EXPECT_EQ(profile.findLevelRecord(c.level), nullptr);
        const HighScore& record = profile.highScoreFor(c.level);
        EXPECT_EQ(record.levelId, levelLeaderboardId(c.level));
        EXPECT_EQ(record.time, std::numeric_limits<double>::max()) << "a fresh record";
        ASSERT_EQ(profile.getHighScores().size(), 2u);
        EXPECT_EQ(profile.getHighScores()[0].levelId, levelLeaderboardId(c.owner));
        ASSERT_NE(profile.findLevelRecord(c.owner), nullptr);
        EXPECT_EQ(profile.findLevelRecord(c.owner)->time, 42.0);
        EXPECT_EQ(profile.highScoreFor(c.owner).time, 42.0);

        // Without that level in the game, the record is the old profile's
        // and is found before the level first asks for it.
        stages.removeStage(stages.getStageByName(c.owner));
        // A new profile is needed, as the first one already holds a record under the level's own
        // key.
        PlayerProfile old;
        old.editHighScores() = {owned};
        ASSERT_NE(old.findLevelRecord(c.level), nullptr);
        EXPECT_EQ(old.findLevelRecord(c.level)->time, 42.0);
        EXPECT_EQ(old.getHighScores()[0].levelId, levelLeaderboardId(c.owner)) << "looking moves nothing";
        // This lookup, unlike findLevelRecord(), may change the profile: it puts the record under
        // the level's new key.
        EXPECT_EQ(old.highScoreFor(c.level).time, 42.0);
        EXPECT_EQ(old.getHighScores()[0].levelId, levelLeaderboardId(c.level));
    }
}

TEST(HighScoreTest, ParAndTotalsMakeTheRecordWhenMissingAndRenewItsChecksum)
{
    PlayerProfile profile;
    profile.setLaserPar("bridge", 14);
    ASSERT_EQ(profile.getHighScores().size(), 1u);
    // Read again after setLevelTotals(), which has to update this same record rather than append
    // another.
    const HighScore& record = profile.getHighScores()[0];
    EXPECT_EQ(record.laserPar, 14);
    // The starting values are the worst possible: the maximum where lower wins, zero where higher
    // wins.
    EXPECT_EQ(record.time, std::numeric_limits<double>::max());
    EXPECT_EQ(record.laserUses, INT_WORST);
    EXPECT_EQ(record.deaths, INT_WORST);
    EXPECT_EQ(record.boringStones, 0);
    EXPECT_TRUE(HighScore::hasValidChecksum(record));
    profile.setLevelTotals("bridge", 12, 3);
    EXPECT_EQ(record.totalBoringStones, 12);
    EXPECT_EQ(record.totalTapes, 3);
    EXPECT_TRUE(HighScore::hasValidChecksum(record));
}

TEST(HighScoreTest, LeaderboardsOnlyLog)
{
    // Must exist before the calls, since their log lines and the false results are what can be
    // observed.
    quarn::test::LogCapture log;
    const HighScore record = HighScore::fresh(levelLeaderboardId("cliff"));
    EXPECT_FALSE(HighScore::submitToLeaderboard("cliff", record));
    EXPECT_FALSE(HighScore::showLeaderboard("cliff"));
    EXPECT_TRUE(log.contains("Ignored score of "));
    EXPECT_TRUE(log.contains(" for level cliff"));
    EXPECT_TRUE(log.contains("No leaderboards for level cliff"));
}

} // namespace
} // namespace quarn::pebblewick::persistence
