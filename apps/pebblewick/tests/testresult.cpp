/*
 * Keeps the counts of a run and prints them. The base class does the counting, and the console
 * subclass calls it first in each override before writing its text. Failures go to the standard
 * error, the rest to the standard output.
 */
#include "apps/pebblewick/tests/testresult.h"

#include <csignal>
#include <ctime>
#include <iostream>

#include "quarn/core/system/posix/posixplatform.h"

namespace quarn::unittest {

// The clock starts here and not in beginRun, in whole seconds.
TestResult::TestResult() : m_startTime(static_cast<std::int64_t>(std::time(nullptr))) {}

TestResult::~TestResult() = default;

void TestResult::addFailure(const TestFailure&)
{
    // Raised only under a debugger, since an unhandled SIGTRAP ends the process.
    if (quarn::posix::isDebuggerAttached())
        std::raise(SIGTRAP);
    ++m_failures;
}

void TestResult::endRun() { m_elapsed = static_cast<std::int64_t>(std::time(nullptr)) - m_startTime; }

void TestResult::testEnded(const std::string&)
{
    ++m_testsRun;
    // Keeps one test's note out of the next test's failures.
    m_note.clear();
}

void TestResult::addSkipped(const std::string&, const std::string&) { ++m_skipped; }

void StdErrResult::addSkipped(const std::string& testName, const std::string& reason)
{
    TestResult::addSkipped(testName, reason);
    std::cout << testName << " skipped: " << reason << std::endl;
}

void StdErrResult::addFailure(const TestFailure& failure)
{
    TestResult::addFailure(failure);
    // Pushes out pending standard output first, so the two streams keep their order on a shared
    // terminal.
    std::cout.flush();
    if (!failure.sourceFile.empty())
        std::cerr << failure.sourceFile << "(" << failure.line << ") : ";
    std::cerr << failure.testName << " failure: " << failure.message;
    if (!failure.note.empty())
        std::cerr << " (" << failure.note << ")";
    std::cerr << "\n" << std::endl;
}

void StdErrResult::endRun()
{
    // Sets the elapsed time that the last line prints.
    TestResult::endRun();
    std::cout << getTestsRun() << " tests run." << std::endl;
    if (getSkipped() > 0)
        std::cout << getSkipped() << " of them skipped." << std::endl;
    if (getFailures() == 0)
        std::cout << "There were no test failures.";
    else
        std::cerr << "There were " << getFailures() << " failures!" << std::flush;
    std::cout << std::endl;
    std::cout << "Time: " << getElapsed() << "s" << std::endl;
}

} // namespace quarn::unittest
