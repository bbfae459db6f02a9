#pragma once

#include <vector>

namespace quarn::unittest {

class TestCase;
class TestResult;

// The process-wide list of self tests in registration order; it does not own
// them.
class TestRegistry
{
public:
    static TestRegistry& instance();

    void add(TestCase* test);
    void remove(TestCase* test);
    // Forgets every test; the tests themselves stay.
    void clear() { m_tests.clear(); }
    const std::vector<TestCase*>& getTests() const { return m_tests; }

    // Set-up, body and tear-down; an exception out of them becomes a failure.
    // A failed set-up skips the body and the tear-down.
    static void runTest(TestCase& test, TestResult& result);
    void runAll(TestResult& result);

private:
    TestRegistry() = default;

    std::vector<TestCase*> m_tests;
};

} // namespace quarn::unittest
