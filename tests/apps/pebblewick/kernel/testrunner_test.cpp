/*
 * Small test cases made from lambdas are run by the TestRunner, and the tests look at what it sets
 * up around them, what it counts and what it leaves behind. A case enters the global TestRegistry
 * by being constructed, and runTests works through that registry and empties it. A body that
 * throws or trips an assertion counts as one failure, and the last test follows that count into
 * the kernel's exit status. Registry, display and assertion handlers are global, so the fixture
 * resets them.
 */
#include "apps/pebblewick/kernel/testrunner.h"

#include <gtest/gtest.h>

#include <functional>

#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/displaysettings.h"
#include "apps/pebblewick/tests/testcase.h"
#include "apps/pebblewick/tests/testregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/core/assert.h"
#include "quarn/framework/optionparser.h"
#include "quarn/graphics/display.h"

namespace {

using quarn::pebblewick::kernel::TestRunner;
using quarn::unittest::TestRegistry;

// Constructing one is enough to have it run, as the tests never hand it to the runner. An
// exception from the body passes through run, and it is the runner that turns it into a failure.
// The object has to live until the run is over.
class LambdaTest : public quarn::unittest::TestCase
{
public:
    LambdaTest(const std::string& name, std::function<void()> body) : TestCase(name), m_body(std::move(body)) {}
    void run(quarn::unittest::TestResult&) override { m_body(); }

private:
    std::function<void()> m_body;
};

class TestRunnerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestRegistry::instance().clear();
        // The device name goes straight to the display settings, because no command line is parsed
        // here.
        quarn::pebblewick::kernel::Settings::instance().getDisplaySettings().settingChanged("display.device", "null");
    }
    void TearDown() override
    {
        TestRegistry::instance().clear();
        quarn::graphics::Display::destroyDisplay();
        // The runner lets assertions fail tests, so the usual handlers are put back in case a test
        // left others in place.
        quarn::core::Assert::setDefaultHandlers();
    }

    // Taken before, during and after a run, this number shows that the runner adds one asset
    // provider and takes it away again.
    static std::size_t providerCount()
    {
        return quarn::assets::AssetManager::instanceMutable().getProviderComposite().getProviders().size();
    }
};

TEST_F(TestRunnerTest, RunsTheTestsOnASmallDisplayAndEmptiesTheRegistry)
{
    const std::size_t providersBefore = providerCount();
    bool sawSetUp = false;
    // The body only records what it sees. The result is checked after the run, when the runner's
    // own handling of failures is out of the way.
    LambdaTest check("CheckTest", [&] {
        const quarn::graphics::DisplayMode& mode = quarn::graphics::Display::instance().getCurrentMode();
        sawSetUp = quarn::graphics::Display::isDisplayOpen() && mode.width == 320 && mode.height == 240 &&
                   !mode.isFullscreen() && providerCount() == providersBefore + 1;
    });
    LambdaTest failing("FailingTest", [] { throw std::runtime_error("no"); });

    TestRunner runner;
    // Keeps the inner run's report out of the output of the outer tests. The failure summary is
    // expected on stderr and the number of tests run on stdout.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int failures = runner.runTests();
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();

    // Two cases ran and only the throwing one counts.
    EXPECT_EQ(failures, 1);
    EXPECT_NE(errors.find("There were 1 failures!"), std::string::npos) << errors;
    EXPECT_TRUE(sawSetUp);
    EXPECT_TRUE(TestRegistry::instance().getTests().empty());
    EXPECT_EQ(providerCount(), providersBefore);
    EXPECT_FALSE(quarn::graphics::Display::isDisplayOpen());

    // A second run finds nothing left to run.
    testing::internal::CaptureStdout();
    EXPECT_EQ(runner.runTests(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("0 tests run."), std::string::npos);
}

TEST_F(TestRunnerTest, AssertionsFailTestsWhileTheyRun)
{
    // The assertion is raised inside the body, and the run has to survive it and report it as an
    // ordinary failure.
    LambdaTest asserting("AssertingTest", [] { quarn::core::Assert("1 == 2").setLevel(200); });
    TestRunner runner;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int failures = runner.runTests();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(failures, 1);
}

TEST_F(TestRunnerTest, AnyFailureEndsTheKernelWithStatusOne)
{
    // 256 failures once became the exit status, which the system reads as 0.
    EXPECT_EQ(quarn::pebblewick::kernel::exitCodeForFailures(0), 0);
    EXPECT_EQ(quarn::pebblewick::kernel::exitCodeForFailures(1), 1);
    // A process status keeps only its low eight bits on POSIX systems, and 256 has none of them
    // set.
    EXPECT_EQ(quarn::pebblewick::kernel::exitCodeForFailures(256), 1);

    LambdaTest failing("FailingTest", [] { throw std::runtime_error("no"); });
    quarn::pebblewick::Kernel kernel;
    quarn::pebblewick::Kernel::setInstance(&kernel);
    TestRunner* runner = new TestRunner();
    kernel.addComponent(runner);
    quarn::framework::OptionMap options;
    // Option values are passed by address, so the flag needs a variable of its own.
    const bool flag = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The tests run inside this call, so the exit code is already set when it returns.
    runner->handleOption("runtests", 0, &flag, options);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(kernel.getExitCode(), 1);
    // The kernel is a local, so the global pointer must not outlast it.
    quarn::pebblewick::Kernel::setInstance(nullptr);
}

} // namespace
