/*
 * Drives the check macros and the skip report of the small test framework from googletest. A
 * framework test picks one check by number, and the table in the first googletest says which
 * message it must record and whether the body carries on afterwards. Failures travel through a
 * result object that stores them, so message, note, test name and position can be inspected. The
 * second test swaps the buffer of std::cout to read the report of a run with one skipped test.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/pebblewick/tests/testcase.h"
#include "apps/pebblewick/tests/testcheck.h"
#include "apps/pebblewick/tests/testregistry.h"
#include "apps/pebblewick/tests/testresult.h"

namespace {

using quarn::unittest::TestFailure;
using quarn::unittest::TestResult;

// Keeps every failure.
class KeepingResult : public TestResult
{
public:
    // The base class still gets the failure, so its own bookkeeping goes on beside the stored
    // copy.
    void addFailure(const TestFailure& failure) override
    {
        TestResult::addFailure(failure);
        failures.push_back(failure);
    }
    std::vector<TestFailure> failures;
};

std::string chainValue(const std::string& value) { return value; }
int throwing() { throw std::runtime_error("no such key"); }

// Every check of the table runs in a test of its own; steps after the
// check note that the run went on.
class CheckTest : public quarn::unittest::TestCase
{
public:
    CheckTest() : TestCase("CheckTest") {}
    void run(TestResult& testResult) override
    {
        reached = 0;
        switch (which) {
        case 0: {
            // The named variable makes the message show expression and value, "result = 3", while
            // the literal 0 is printed once.
            const int result = 3;
            QUARN_CHECK_EQUAL(0, result);
            break;
        }
        case 1:
            QUARN_CHECK_EQUAL("23", chainValue("42"));
            break;
        case 2:
            // The exception is raised while the macro evaluates its argument. It is recorded as a
            // failure but does not leave run(), unlike a comparison that fails.
            QUARN_CHECK_EQUAL(42, throwing());
            break;
        case 3:
            QUARN_CHECK(1 + 1 == 3);
            break;
        case 4:
            QUARN_CHECK(throwing() == 1);
            break;
        case 5:
            QUARN_CHECK_EQUAL("x", std::string("x"));
            QUARN_CHECK(true);
            break;
        }
        reached = 1;
    }
    int which = 0;
    int reached = 0;
};

TEST(TestCheckTest, ChecksReportTheirMessagesAndEndOrGoOn)
{
    struct Case
    {
        const char* message;
        bool goesOn;
    };
    const Case cases[] = {
        {"Expected: 0 but was: result = 3", false},
        {"Expected: \"23\" = 23 but was: chainValue(\"42\") = 42", false},
        {"Unhandled exception (no such key)", true},
        {"1 + 1 == 3", false},
        {"Unhandled exception (no such key)", true},
        {nullptr, true},
    };
    CheckTest test;
    for (int which = 0; which < int(std::size(cases)); ++which) {
        KeepingResult result;
        result.setNote("a note");
        test.which = which;
        test.run(result);
        EXPECT_EQ(test.reached == 1, cases[which].goesOn) << which;
        if (!cases[which].message) {
            EXPECT_TRUE(result.failures.empty()) << which;
            continue;
        }
        // Has to be fatal, because the next line reads element 0.
        ASSERT_EQ(result.failures.size(), 1u) << which;
        const TestFailure& failure = result.failures[0];
        EXPECT_EQ(failure.message, cases[which].message) << which;
        EXPECT_EQ(failure.testName, "CheckTest");
        EXPECT_EQ(failure.note, "a note");
        EXPECT_NE(failure.sourceFile.find("testcheck_test"), std::string::npos);
        EXPECT_GT(failure.line, 0);
    }
    // Constructing the test entered it in the shared registry, where later runs would find it.
    quarn::unittest::TestRegistry::instance().remove(&test);
}

TEST(TestCheckTest, SkippedTestsAreCountedAndNamed)
{
    std::ostringstream captured;
    std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
    {
        quarn::unittest::StdErrResult result;
        result.addSkipped("locaMenuTest", "the game is not episode1");
        result.testEnded("locaMenuTest");
        result.endRun();
        EXPECT_EQ(result.getSkipped(), 1);
        EXPECT_EQ(result.getFailures(), 0);
    }
    // The old buffer must be back before captured is destroyed, or std::cout would keep a dangling
    // pointer.
    std::cout.rdbuf(previous);
    const std::string text = captured.str();
    // rfind with position 0 only matches at the start, so this is a prefix test and text after the
    // summary is left open.
    EXPECT_EQ(text.rfind("locaMenuTest skipped: the game is not episode1\n1 tests run.\n1 of them skipped.\n"
                         "There were no test failures.",
                         0),
              0u)
        << text;
}

} // namespace
