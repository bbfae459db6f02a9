/*
 * Checks a profiler that measures nested sections per frame, the text table it prints and the
 * conversion of clock ticks to seconds. The fixture replaces the CPU clock with a counter that the
 * tests move by hand, so lengths are exact and whole tables can be compared as text. A test opens
 * a frame, advances the counter, closes the frame, and then prints or inspects the section tree.
 * The clock is global, so the fixture resets it after each test.
 */
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/core/io/binaryioexception.h"
#include "quarn/core/stats/cpuclock.h"
#include "quarn/core/stats/profiler.h"
#include "quarn/core/stats/textprofileroutputhandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using quarn::core::Profiler;

std::int64_t g_now = 0;
std::int64_t fakeTicks()
{
    return g_now;
}

constexpr std::int64_t MS = 1000000; // ticks of a 1000 MHz clock

const std::string HEADER = "  Time   Average  Minimum  Maximum  Calls  Profile Name\n"
                           "--------------------------------------------------------\n";

struct ProfilerTest : testing::Test
{
    void SetUp() override
    {
        g_now = 0;
        quarn::core::setCpuClock(&fakeTicks, 1000);
    }
    void TearDown() override { quarn::core::setCpuClock(nullptr, 0); }

    void frame(std::int64_t length)
    {
        profiler.beginFrame();
        g_now += length;
        profiler.endFrame();
    }
    std::string table()
    {
        std::ostringstream out;
        quarn::core::TextProfilerOutputHandler handler(out);
        profiler.outputStatistics(handler);
        return out.str();
    }

    Profiler profiler;
};

TEST_F(ProfilerTest, NewProfilerHasOnlyTheRootAndIgnoresAnEarlyEnd)
{
    // An end without a begin must leave the root as the current section, since there is nothing
    // above it to return to.
    profiler.endFrame();
    EXPECT_EQ(&profiler.getRoot(), &profiler.getCurrentSection());
    EXPECT_TRUE(profiler.getRoot().children.empty());
    EXPECT_STREQ("Root", profiler.getRoot().name);
    EXPECT_EQ(HEADER + "\nOverall statistics:\n", table());
}

TEST_F(ProfilerTest, ThreeFramesOfTenMillisecondsGiveTheExactTable)
{
    for (int i = 0; i < 3; ++i)
        frame(10 * MS);
    const Profiler::Section& main = *profiler.getRoot().children.at(0);
    EXPECT_EQ(30 * MS, main.totalTicks);
    EXPECT_EQ(3u, main.totalCalls);
    // Shares are fractions of the frame. The one section fills all of it, so 1.0 is printed as
    // 100.00%.
    EXPECT_EQ(1.0f, main.minimumShare);
    // The first line shows the total of 30 ms as 0.03s. The block for the main loop divides by the
    // 3 frames, giving 10.00ms and 1 call, and the overall block shows the undivided sums.
    EXPECT_EQ(HEADER + "  0.03s  100.00%  100.00%  100.00%      3  Main loop\n"
                       "\n"
                       "Main loop statistics for 3 frames:\n"
                       " 10.00ms    1 Main loop\n"
                       "\n"
                       "Overall statistics:\n"
                       "  0.03s    3 Main loop\n",
              table());
}

// A handler written through twice starts both of its tables afresh, so the
// overall block does not count the first output again.
TEST_F(ProfilerTest, AHandlerUsedTwiceWritesTheSameTableTwice)
{
    for (int i = 0; i < 3; ++i)
        frame(10 * MS);
    std::ostringstream out;
    quarn::core::TextProfilerOutputHandler handler(out);
    profiler.outputStatistics(handler);
    const std::string once = out.str();
    profiler.outputStatistics(handler);
    EXPECT_EQ(once + once, out.str());
}

TEST_F(ProfilerTest, NestedSectionsShareTheFrame)
{
    // Disabling between the brackets leaves the first "Main loop" entered, so
    // the next frame nests a second one below it; only the outer one folds.
    const std::int64_t lengths[2][2] = {{3 * MS, 7 * MS}, {6 * MS, 4 * MS}};
    for (const auto& frameParts : lengths) {
        profiler.beginFrame();
        profiler.setEnabled(false);
        profiler.setEnabled(true);
        g_now += 1 * MS;
        profiler.beginFrame();
        g_now += frameParts[0];
        profiler.endFrame();
        // Ending the inner section makes the outer one current again, at depth 1 directly below
        // the root.
        EXPECT_EQ(2, profiler.getCurrentSection().depth + 1);
        g_now += frameParts[1] - 1 * MS;
        profiler.endFrame();
    }
    // Times include nested sections but shares do not. In the first frame the inner section takes
    // 3 of 10 ms, so the outer keeps 70%; in the second it takes 6, leaving 40%, and the average
    // is 55%. Both sections have the same name and are summed below: (20 + 9) / 2 = 14.50 ms and 4
    // / 2 = 2 calls per frame.
    EXPECT_EQ(HEADER + "  0.02s   55.00%   40.00%   70.00%      2  Main loop\n"
                       "  0.01s   45.00%   30.00%   60.00%      2   Main loop\n"
                       "\n"
                       "Main loop statistics for 2 frames:\n"
                       " 14.50ms    2 Main loop\n"
                       "\n"
                       "Overall statistics:\n"
                       "  0.03s    4 Main loop\n",
              table());
}

TEST_F(ProfilerTest, ResetShowsNoCallsAndTheNextFrameStartsTheAverage)
{
    frame(10 * MS);
    profiler.resetStatistics();
    // No calls: dashes instead of shares; under 10 ms: left out of the totals.
    EXPECT_EQ(HEADER + "  0.00s  -------------------------      0  Main loop\n"
                       "\nOverall statistics:\n",
              table());

    profiler.beginFrame();
    profiler.setEnabled(false);
    profiler.setEnabled(true);
    profiler.beginFrame();
    g_now += 1 * MS;
    profiler.endFrame();
    g_now += 3 * MS;
    profiler.endFrame();
    // This frame lasts 4 ms, 1 of them in the inner section, hence 0.75 and 0.25. The frame before
    // the reset had a share of 1.0 and would raise the average if it still counted.
    const Profiler::Section& outer = *profiler.getRoot().children.at(0);
    EXPECT_FLOAT_EQ(0.75f, outer.averageShare);
    EXPECT_FLOAT_EQ(0.25f, outer.children.at(0)->averageShare);
    EXPECT_EQ(1u, outer.samples);
}

TEST_F(ProfilerTest, TableGoesToAFileAndAMissingDirectoryThrows)
{
    frame(20 * MS);
    const auto directory = std::filesystem::path(testing::TempDir()) / "profiler_test";
    std::filesystem::create_directories(directory);
    const auto file = directory / "profile.txt";
    profiler.outputStatisticsToFile(file.string());
    std::ifstream in(file);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(table(), written.str());
    // No temporary file may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    std::filesystem::remove_all(directory);

    // The directory has just been removed, so the parent of this path cannot exist and opening a
    // file there has to fail.
    const std::string missing = (directory / "missing" / "p.txt").string();
    try {
        profiler.outputStatisticsToFile(missing);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::io::IOException& failure) {
        // The handler catches the base type, so the cast is needed to check which exception was
        // really thrown.
        EXPECT_NE(dynamic_cast<const quarn::io::FileWriteException*>(&failure), nullptr);
        // The message has to name the path the caller asked for, not that of a temporary file.
        EXPECT_EQ(failure.getMessage(), "Error writing to file (in '" + missing + "')");
        EXPECT_EQ(failure.getStackTrace()->getFrames().front().description,
                  "quarn::core::Profiler::outputStatisticsToFile");
    }
}

TEST_F(ProfilerTest, DisabledProfilerRecordsNothing)
{
    profiler.setEnabled(false);
    frame(10 * MS);
    // Not even the section for the main loop is created while the profiler is off.
    EXPECT_TRUE(profiler.getRoot().children.empty());
}

TEST_F(ProfilerTest, OutputRestoresTheStreamFormat)
{
    frame(10 * MS);
    std::ostringstream out;
    // The table is printed with fixed decimals; the 9 makes it visible if the handler leaves its
    // own settings on the caller's stream.
    out.precision(9);
    quarn::core::TextProfilerOutputHandler handler(out);
    profiler.outputStatistics(handler);
    EXPECT_EQ(9, out.precision());
    EXPECT_FALSE(out.flags() & std::ios::fixed);
}

TEST(CpuClock, RatesAboveThirtyTwoBitsOfHertzAndZero)
{
    struct Case
    {
        std::uint32_t megahertz;
        std::int64_t ticks;
        double seconds;
    } cases[] = {{1000, 10 * MS, 0.01}, {5000, 5000000000LL, 1.0}, {4296, 8592000000LL, 2.0}, {0, 123, 0.0}};
    // 4296 MHz is 4,296,000,000 Hz, just above 2^32, and 8,592,000,000 ticks at that rate are 2
    // seconds. A rate kept in 32 bits would wrap to about a million and give a far larger result.
    // A rate of 0 must yield 0 seconds instead of a division by zero.
    for (const Case& c : cases) {
        quarn::core::setCpuClock(&fakeTicks, c.megahertz);
        EXPECT_DOUBLE_EQ(c.seconds, quarn::core::cpuTicksToSeconds(c.ticks)) << c.megahertz;
    }
    // A null function selects the default clock, which reports 1000 MHz.
    quarn::core::setCpuClock(nullptr, 0);
    EXPECT_EQ(1000u, quarn::core::getCpuClockMHz());
    const auto before = quarn::core::readCpuTicks();
    // Two quick reads may return the same value, so the check asks just that the clock does not
    // run backwards.
    EXPECT_LE(before, quarn::core::readCpuTicks());
}

} // namespace
