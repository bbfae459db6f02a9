/*
 * Checks how the shared test registry runs its tests and what the standard result prints about
 * them. Helper tests enter themselves in the registry when constructed, log their steps and throw
 * on demand. One helper function then runs everything registered and returns the failure count
 * with both captured streams. As the registry is shared by the whole process, tests that compare
 * complete output clear it before they construct their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/pebblewick/tests/testcase.h"
#include "apps/pebblewick/tests/testregistry.h"
#include "apps/pebblewick/tests/testresult.h"
#include "quarn/core/exception.h"

using quarn::unittest::StdErrResult;
using quarn::unittest::TestCase;
using quarn::unittest::TestFailure;
using quarn::unittest::TestRegistry;
using quarn::unittest::TestResult;

namespace {

// A test that records its steps and throws from the step it is told to.
class ScriptedTest : public TestCase
{
public:
    enum Step { NONE, SET_UP, RUN, TEAR_DOWN };

    // The log is held by reference and shared between tests, so the vector must outlive them and
    // shows the order of steps across the whole run.
    ScriptedTest(const std::string& name, Step throwIn, std::vector<std::string>& steps)
        : TestCase(name), m_throwIn(throwIn), m_steps(steps)
    {
    }
    void setUp() override { step("setUp", SET_UP); }
    void run(TestResult& result) override
    {
        result.setNote("halfway");
        step("run", RUN);
    }
    void tearDown() override { step("tearDown", TEAR_DOWN); }

private:
    // Logs before it throws, so the step that fails is in the log too.
    void step(const char* name, Step which)
    {
        m_steps.push_back(getName() + "." + name);
        if (which == m_throwIn)
            throw std::runtime_error(std::string("boom in ") + name);
    }

    Step m_throwIn;
    std::vector<std::string>& m_steps;
};

class ThrowingTest : public TestCase
{
public:
    using TestCase::TestCase;
    // Must be set before the run: calling an empty std::function throws std::bad_function_call,
    // which would be reported in place of the intended exception.
    std::function<void()> body;
    void run(TestResult&) override { body(); }
};

// Runs the registry with the given tests alone, the standard streams captured.
struct RunOutput
{
    int failures;
    std::string out;
    std::string err;
};

// The run's length is counted in whole seconds of the wall clock, so a run
// that crosses a second boundary (likely on a loaded machine) reads 1s.
std::string withSecondsMasked(std::string out)
{
    return std::regex_replace(out, std::regex("Time: [0-9]+s"), "Time: Ns");
}

// Runs whatever is registered at the time of the call. Both captures start before runAll and are
// fetched after it, so the summary at the end of the run is included.
RunOutput runAllCaptured()
{
    StdErrResult result;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    TestRegistry::instance().runAll(result);
    std::string out = testing::internal::GetCapturedStdout();
    return {result.getFailures(), withSecondsMasked(out), testing::internal::GetCapturedStderr()};
}

} // namespace

TEST(TestRegistryTest, RegistersInConstructionOrderAndForgetsDestroyedTests)
{
    std::vector<std::string> steps;
    // Other tests may already be registered, so sizes and positions are taken relative to this
    // count.
    const std::size_t before = TestRegistry::instance().getTests().size();
    {
        ScriptedTest first("first", ScriptedTest::NONE, steps);
        ScriptedTest second("second", ScriptedTest::NONE, steps);
        const auto& tests = TestRegistry::instance().getTests();
        ASSERT_EQ(tests.size(), before + 2);
        EXPECT_EQ(tests[before], &first);
        EXPECT_EQ(tests[before + 1], &second);
    }
    // Leaving the block destroyed both tests, and that alone has to take them out of the registry.
    EXPECT_EQ(TestRegistry::instance().getTests().size(), before);
}

TEST(TestRegistryTest, ReportsNoTestsRun)
{
    TestRegistry::instance().clear();
    const RunOutput output = runAllCaptured();
    EXPECT_EQ(output.failures, 0);
    EXPECT_EQ(output.out, "0 tests run.\nThere were no test failures.\nTime: Ns\n");
    EXPECT_EQ(output.err, "");
}

TEST(TestRegistryTest, TurnsExceptionsIntoFailuresAndTearsDownOnlyAfterASetUp)
{
    TestRegistry::instance().clear();
    std::vector<std::string> steps;
    ScriptedTest passing("Passing", ScriptedTest::NONE, steps);
    ScriptedTest inRun("InRun", ScriptedTest::RUN, steps);
    ScriptedTest inSetUp("InSetUp", ScriptedTest::SET_UP, steps);
    ScriptedTest inTearDown("InTearDown", ScriptedTest::TEAR_DOWN, steps);
    const RunOutput output = runAllCaptured();

    // InRun is torn down although its body threw, because its setUp had finished. InSetUp logs
    // nothing after setUp: neither run nor tearDown follows a failed setUp.
    EXPECT_EQ(steps, (std::vector<std::string>{"Passing.setUp", "Passing.run", "Passing.tearDown", "InRun.setUp",
                                               "InRun.run", "InRun.tearDown", "InSetUp.setUp", "InTearDown.setUp",
                                               "InTearDown.run", "InTearDown.tearDown"}));
    // InSetUp comes right after InRun and throws before any note is set, so its message without
    // "(halfway)" shows that the earlier note did not leak into it.
    EXPECT_EQ(output.failures, 3);
    // The note set by the body travels with the failure; it is gone again
    // once the test ended.
    EXPECT_EQ(output.err, "InRun failure: Unhandled exception (boom in run) (halfway)\n\n"
                          "InSetUp failure: Unhandled exception (boom in setUp)\n\n"
                          "InTearDown failure: Unhandled exception (boom in tearDown) (halfway)\n\n"
                          "There were 3 failures!");
    // With failures the closing summary goes to the error stream and leaves an empty line here; a
    // run without failures prints it on standard output instead.
    EXPECT_EQ(output.out, "4 tests run.\n\nTime: Ns\n");
    // Empties the registry while the local tests are still alive; their destructors then run with
    // nothing left to take out.
    TestRegistry::instance().clear();
}

TEST(TestRegistryTest, DescribesEngineAndUnknownExceptions)
{
    TestRegistry::instance().clear();
    ThrowingTest engine("Engine");
    engine.body = [] { throw quarn::core::Exception("broken contract", "unit.cpp", 7, "f"); };
    ThrowingTest unknown("Unknown");
    // An int carries no text to quote, so the report must end after "Unhandled exception" without
    // parentheses. The two newlines in the expected string pin that.
    unknown.body = [] { throw 42; };
    const RunOutput output = runAllCaptured();
    EXPECT_EQ(output.failures, 2);
    // Only the beginning is compared, as the text goes on with the place the exception was thrown
    // from.
    EXPECT_NE(output.err.find("Engine failure: Unhandled exception (broken contract (thrown from"), std::string::npos)
        << output.err;
    EXPECT_NE(output.err.find("Unknown failure: Unhandled exception\n\n"), std::string::npos) << output.err;
    TestRegistry::instance().clear();
}

TEST(StdErrResultTest, WritesTheSourcePositionOfAFailure)
{
    StdErrResult result;
    testing::internal::CaptureStderr();
    // A failure with file and line is prefixed "file(12) : ". The failures made from exceptions
    // above carry no such prefix.
    result.addFailure(TestFailure{"result == 0", "loca01Test", "", "apps/pebblewick/tests/loca.cpp", 12});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "apps/pebblewick/tests/loca.cpp(12) : loca01Test failure: result == 0\n\n");
    EXPECT_EQ(result.getFailures(), 1);
}
