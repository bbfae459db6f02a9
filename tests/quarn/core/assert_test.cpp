/*
 * Covers failed assertions from the report text to the handler that decides what follows. A
 * failure has a level, and the handler map sends it to a handler that lets the program go on, asks
 * on the terminal, throws or aborts. The tests install the default or the exception set, raise
 * failures and check the outcome, the logged text and the behaviour during stack unwinding. The
 * map is process-wide, so the fixture saves and restores it.
 */
#include "quarn/core/assert.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace {

using quarn::core::Assert;
using quarn::core::Assertion;
using quarn::core::Exception;

// Restores the process-wide handler map after each test.
class AssertTest : public ::testing::Test
{
protected:
    void SetUp() override { m_saved = Assert::getHandlerMap(); }
    void TearDown() override { Assert::getHandlerMap() = m_saved; }

    // The statement ends with setLocation, so level and place are set by the time the failure is
    // handled.
    static void raise(int level) { Assert("condition").setLevel(level).setLocation("some/file", 4); }

    Assert::HandlerMap m_saved;
};

TEST(Assertion, ReportText)
{
    Assertion report("a < b");
    report.setLocation("src/file", 12);
    report.setLevel(300);
    EXPECT_EQ("\nsrc/file(12) : Assertion failed (Error) - Expression: a < b\n", report.toString());
    report.addValue("3", "a");
    report.addValue("2", "b");
    report.setMessage("too big");
    report.setLevel(100);
    // The message takes the place of the expression text. In addValue the value's text comes first
    // and its name second.
    EXPECT_EQ("\nsrc/file(12) : Warning - too big\nValues: a='3'\n        b='2'\n", report.toString());

    struct Case
    {
        int level;
        const char* text;
    } cases[] = {{100, "Warning"},
                 {200, "Assertion failed"},
                 {300, "Assertion failed (Error)"},
                 {1000, "Assertion failed (FATAL)"},
                 {42, "Assertion failed (level=42)"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Assertion::levelText(c.level));
    Assertion defaults;
    EXPECT_EQ(-1, defaults.getLine());
    EXPECT_EQ(200, defaults.getLevel());
}

TEST_F(AssertTest, LevelsUnderTheDefaultSet)
{
    Assert::setDefaultHandlers();
    EXPECT_EQ(&quarn::core::debug::askPlatform, Assert::getHandler(200));
    // 555 has no handler of its own and falls back to the one for level 200.
    EXPECT_EQ(&quarn::core::debug::askPlatform, Assert::getHandler(555));
    EXPECT_NO_THROW(raise(100));
    EXPECT_THROW(raise(300), Exception);
    // The platform asks only on a terminal; without one it takes "ignore",
    // so the prompt is raised only where nobody could be kept waiting.
    if (!isatty(STDIN_FILENO)) {
        EXPECT_NO_THROW(raise(200));
        EXPECT_NO_THROW(raise(555)); // handled like level 200
    }
}

TEST_F(AssertTest, LevelsUnderTheExceptionSet)
{
    Assert::setAssertExceptionHandlers();
    EXPECT_NO_THROW(raise(100));
    EXPECT_THROW(raise(200), Exception);
    EXPECT_THROW(raise(300), Exception);
    EXPECT_THROW(raise(555), Exception);
}

TEST_F(AssertTest, WithoutHandlersTheExceptionSetIsInstalled)
{
    Assert::getHandlerMap().clear();
    EXPECT_THROW(raise(200), Exception);
    // The map was empty, so raising the failure itself has put these four entries in.
    EXPECT_EQ(4u, Assert::getHandlerMap().size());
    EXPECT_EQ(&quarn::core::debug::defaultErrorHandler, Assert::getHandler(200));
}

TEST_F(AssertTest, FatalLevelAborts)
{
    // This style starts the test program afresh for the dying child, instead of only forking a
    // process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Assert::setDefaultHandlers();
    EXPECT_DEATH(raise(1000), "some/file\\(4\\) : Assertion failed \\(FATAL\\) - Expression: condition");
}

TEST_F(AssertTest, MacroThrowsTheReportWithValues)
{
    Assert::setDefaultHandlers();
    int a = 3, b = 2;
    std::string name = "box";
    int line = 0;
    try {
        // line must hold the line of the macro, so this assignment has to stay directly above it.
        line = __LINE__ + 1;
        QUARN_ASSERT(a < b)(a)(b)(name);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        std::string expected = "\ntests/quarn/core/assert_test(" + std::to_string(line) +
                               ") : Assertion failed (Error) - Expression: a < b\n"
                               "Values: a='3'\n        b='2'\n        name='box'\n";
        EXPECT_EQ(expected, e.getMessage());
        std::string what = e.what();
        EXPECT_NE(
            std::string::npos,
            what.find(" (thrown from quarn::core::debug::defaultErrorHandler (quarn/core/assertion, line "));
    }
    EXPECT_NO_THROW(QUARN_ASSERT(b < a)(a));
    EXPECT_THROW(QUARN_ASSERT(false), Exception);
}

TEST_F(AssertTest, FiringLogsTheReportAndAStackTraceAtDebugLevel)
{
    Assert::setDefaultHandlers();
    auto& logger = quarn::core::Logger::instance();
    std::stringbuf debug;
    logger.addSink(quarn::core::Logger::LOG_DEBUG, &debug);
    // Level 100 returns under the default handlers, so removeSink below is reached before debug
    // goes out of scope.
    raise(100);
    logger.removeSink(&debug, quarn::core::Logger::LOG_DEBUG);
    std::string text = debug.str();
    EXPECT_EQ(0u, text.find("[assertion] \nsome/file(4) : Warning - Expression: condition\n"
                            "[assertion] Stack trace:\n0x"))
        << text;
    EXPECT_EQ('\n', text.back());
}

struct AssertsWhenDestroyed
{
    // Destructors are noexcept by default, and an exception leaving one would then end the
    // program. noexcept(false) lets the assertion's exception out.
    ~AssertsWhenDestroyed() noexcept(false) { QUARN_ASSERT(false); }
};

TEST_F(AssertTest, NeverThrowsWhileAnotherExceptionUnwinds)
{
    Assert::setDefaultHandlers();
    try {
        // Destroyed while the runtime_error is already unwinding; a second exception escaping here
        // would call std::terminate, so the failed assertion must not throw.
        AssertsWhenDestroyed guard;
        throw std::runtime_error("first");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("first", e.what());
    }
    // Outside unwinding the same destructor lets the handler's exception out.
    EXPECT_THROW({ AssertsWhenDestroyed guard; }, Exception);
}

} // namespace
