/*
 * Collects tests and runs them one by one against a result. Tests add and remove themselves
 * through their constructor and destructor. Set-up, body and tear-down each go through a guard
 * that turns an exception into a recorded failure, so one broken test does not stop the run.
 */
#include "apps/pebblewick/tests/testregistry.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "apps/pebblewick/tests/testcase.h"
#include "apps/pebblewick/tests/testresult.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"

namespace quarn::unittest {

namespace {

void addUnhandled(TestCase& test, TestResult& result, const std::string& message, const std::string& note)
{
    TestFailure failure;
    failure.message = message;
    failure.testName = test.getName();
    failure.note = note;
    result.addFailure(failure);
}

// Runs one step of a test; false when it threw, which is then a failure.
bool guarded(TestCase& test, TestResult& result, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const quarn::core::Exception& exception) {
        // The stack trace goes below the test's own note: note "row 3" and trace "main" give two
        // lines, and without a note the trace stands alone.
        std::string note = result.getNote();
        const std::string trace = exception.getStackTraceString();
        if (!trace.empty())
            note += (note.empty() ? "" : "\n") + trace;
        addUnhandled(test, result, "Unhandled exception (" + std::string(exception.what()) + ")", note);
    } catch (const std::exception& exception) {
        addUnhandled(test, result, "Unhandled exception (" + std::string(exception.what()) + ")", result.getNote());
    } catch (...) {
        addUnhandled(test, result, "Unhandled exception", result.getNote());
    }
    return false;
}

} // namespace

TestRegistry& TestRegistry::instance()
{
    // Built on first use, so static tests can register whatever the initialisation order, and it
    // outlives them because its construction finishes before theirs.
    static TestRegistry registry;
    return registry;
}

void TestRegistry::add(TestCase* test) { m_tests.push_back(test); }

void TestRegistry::remove(TestCase* test)
{
    // A test that is not listed, as after clear, is ignored.
    auto found = std::find(m_tests.begin(), m_tests.end(), test);
    if (found != m_tests.end())
        m_tests.erase(found);
}

void TestRegistry::runTest(TestCase& test, TestResult& result)
{
    QUARN_LOG(LOG_TRACE) << "Running test '" << test.getName() << "'" << std::endl;
    result.testStarted(test.getName());
    if (guarded(test, result, [&] { test.setUp(); })) {
        // Tear-down runs even when the body threw, so one test can add two failures.
        guarded(test, result, [&] { test.run(result); });
        guarded(test, result, [&] { test.tearDown(); });
    }
    result.testEnded(test.getName());
}

void TestRegistry::runAll(TestResult& result)
{
    result.beginRun();
    // A test may register or leave others while it runs.
    const std::vector<TestCase*> tests = m_tests;
    for (TestCase* test : tests)
        runTest(*test, result);
    result.endRun();
}

} // namespace quarn::unittest
