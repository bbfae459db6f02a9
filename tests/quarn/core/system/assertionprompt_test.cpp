/*
 * Runs assertions through Platform::handleAssertion and the console prompt with prepared answers,
 * to pin what each answer means for later reports. AnsweringPlatform replaces the whole prompt and
 * counts how often it is asked, whereas ConsolePlatform keeps the real prompt and replaces just
 * its input. Remembered choices are shared by the process, so the tests that stay in this process
 * use file names of their own.
 */
#include "quarn/core/assertion.h"
#include "quarn/core/system/platform.h"
#include "quarn/core/system/posix/posixplatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <optional>
#include <sstream>
#include <string>

namespace {

using quarn::core::Assertion;
using quarn::system::Platform;

// Expression and value are fixed, while file and line vary, because they decide whether an earlier
// "ignore forever" applies.
Assertion report(const std::string& file, int line, int level = Assertion::LEVEL_FAILED)
{
    Assertion assertion("speed < limit");
    assertion.setLocation(file, line);
    assertion.setLevel(level);
    // The value comes first and the name second; the console shows the pair as speed='12'.
    assertion.addValue("12", "speed");
    return assertion;
}

// Answers the prompt from a script and counts how often it was asked.
struct AnsweringPlatform : quarn::posix::PosixPlatform
{
    int showAssertion(const Assertion&) override
    {
        ++shown;
        // Once the script is used up the answer is IGNORE, so an unexpected prompt shows as too
        // high a count and front() is not called on an empty deque.
        int answer = answers.empty() ? ASSERTION_IGNORE : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    int shown = 0;
};

TEST(AssertionPrompt, IgnoreAsksAgainNextTime)
{
    AnsweringPlatform platform;
    platform.answers = {Platform::ASSERTION_IGNORE, Platform::ASSERTION_IGNORE};
    Platform::handleAssertion(report("quarn/ignore", 5), platform);
    Platform::handleAssertion(report("quarn/ignore", 5), platform);
    EXPECT_EQ(2, platform.shown);
}

TEST(AssertionPrompt, IgnoreForeverHoldsForThatFileAndLineOnly)
{
    AnsweringPlatform platform;
    platform.answers = {Platform::ASSERTION_IGNORE_FOREVER};
    Platform::handleAssertion(report("quarn/forever", 10), platform);
    Platform::handleAssertion(report("quarn/forever", 10), platform);
    EXPECT_EQ(1, platform.shown);
    // One more prompt for another line and one for another file, which makes 3. The second name
    // begins with the remembered one and has the same line, so the whole name has to be compared.
    Platform::handleAssertion(report("quarn/forever", 11), platform);
    Platform::handleAssertion(report("quarn/forever-other", 10), platform);
    EXPECT_EQ(3, platform.shown);

    AnsweringPlatform another; // the choice belongs to the process, not the platform
    Platform::handleAssertion(report("quarn/forever", 10), another);
    EXPECT_EQ(0, another.shown);
}

TEST(AssertionPrompt, DebugWithoutDebuggerGoesOnAndAsksAgain)
{
    AnsweringPlatform platform;
    // DEBUG must neither end the process nor be remembered: the second report of the same place
    // has to use up the second answer.
    platform.answers = {Platform::ASSERTION_DEBUG, Platform::ASSERTION_IGNORE};
    Platform::handleAssertion(report("quarn/debug", 1), platform);
    Platform::handleAssertion(report("quarn/debug", 1), platform);
    EXPECT_EQ(2, platform.shown);
}

// The process-wide choices of these two would leak into other tests, so they
// run in a child process.
TEST(AssertionPromptDeathTest, IgnoreAllSilencesEveryLaterAssertion)
{
    // The count lives in the child process, so it comes back as the exit code, 0 if just the first
    // report prompted. The third report differs in file and level and must be silent too.
    EXPECT_EXIT(
        {
            AnsweringPlatform platform;
            platform.answers = {Platform::ASSERTION_IGNORE_ALL};
            Platform::handleAssertion(report("quarn/all", 1), platform);
            Platform::handleAssertion(report("quarn/all", 2), platform);
            Platform::handleAssertion(report("quarn/elsewhere", 7, Assertion::LEVEL_ERROR), platform);
            std::exit(platform.shown == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AssertionPromptDeathTest, AbortEndsTheProcess)
{
    // Passes only if the child dies inside the block; a handleAssertion() that returned would fail
    // the test. The empty pattern accepts whatever the child printed.
    EXPECT_DEATH(
        {
            AnsweringPlatform platform;
            platform.answers = {Platform::ASSERTION_ABORT};
            Platform::handleAssertion(report("quarn/abort", 1), platform);
        },
        "");
}

// The console prompt with its input given as text or absent (no terminal).
struct ConsolePlatform : quarn::posix::PosixPlatform
{
    // nullopt stands for no terminal, while an empty string would be a terminal whose input has
    // ended.
    explicit ConsolePlatform(std::optional<std::string> input)
    {
        if (input)
            m_input.emplace(*input);
    }
    // The stream stays owned by the platform; null tells the prompt that there is nobody to ask.
    std::istream* promptInputImpl() override { return m_input ? &*m_input : nullptr; }
    std::optional<std::istringstream> m_input;
};

TEST(AssertionPrompt, ConsoleShowsTheReportAndReadsTheAnswer)
{
    // "x" is no answer key, so reading has to go on past it and the blank to "f".
    ConsolePlatform platform("x f");
    ::testing::internal::CaptureStderr();
    int answer = platform.showAssertion(report("quarn/console", 42));
    std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Platform::ASSERTION_IGNORE_FOREVER, answer);
    EXPECT_NE(std::string::npos,
              written.find("quarn/console(42) : Assertion failed - Expression: speed < limit"));
    EXPECT_NE(std::string::npos, written.find("Values: speed='12'"));
    EXPECT_NE(std::string::npos,
              written.find("Press (I)gnore / Ignore (F)orever / Ignore (A)ll / (D)ebug / A(b)ort: "));
}

TEST(AssertionPrompt, ConsoleWithoutTerminalIgnoresWithoutAsking)
{
    ConsolePlatform platform(std::nullopt);
    ::testing::internal::CaptureStderr();
    int answer = platform.showAssertion(report("quarn/console", 43, Assertion::LEVEL_ERROR));
    std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Platform::ASSERTION_IGNORE, answer);
    EXPECT_NE(std::string::npos, written.find("quarn/console(43) : Assertion failed (Error)"));
    // The report itself is still written without a terminal; just the question is left out.
    EXPECT_EQ(std::string::npos, written.find("Press "));
}

} // namespace
