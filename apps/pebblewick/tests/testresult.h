#pragma once

#include <cstdint>
#include <string>

namespace quarn::unittest {

struct TestFailure
{
    std::string message;
    std::string testName;
    // The result's note when the failure happened.
    std::string note;
    // Empty, and line 0, for failures the runner makes.
    std::string sourceFile;
    int line = 0;
};

// Counts the tests run and the failures; subclasses report them.
class TestResult
{
public:
    TestResult();
    TestResult(const TestResult&) = delete;
    TestResult& operator=(const TestResult&) = delete;
    virtual ~TestResult();

    virtual void setNote(const std::string& note) { m_note = note; }
    // Breaks into an attached debugger first, so the failing state can be seen.
    virtual void addFailure(const TestFailure& failure);
    virtual void beginRun() {}
    virtual void endRun();
    virtual void testStarted(const std::string& /*name*/) {}
    virtual void testEnded(const std::string& name);
    // The test ran nothing: it is disabled, or what it checks is not there.
    virtual void addSkipped(const std::string& testName, const std::string& reason);

    int getFailures() const { return m_failures; }
    int getTestsRun() const { return m_testsRun; }
    int getSkipped() const { return m_skipped; }
    std::int64_t getElapsed() const { return m_elapsed; }
    const std::string& getNote() const { return m_note; }

private:
    int m_failures = 0;
    int m_testsRun = 0;
    int m_skipped = 0;
    std::int64_t m_startTime;
    std::int64_t m_elapsed = 0;
    std::string m_note;
};

// Writes each failure to the standard error and a summary at the end.
class StdErrResult : public TestResult
{
public:
    void addFailure(const TestFailure& failure) override;
    // A line on the standard output, so a test that ran nothing is not
    // taken for one that passed.
    void addSkipped(const std::string& testName, const std::string& reason) override;
    void endRun() override;
};

} // namespace quarn::unittest
