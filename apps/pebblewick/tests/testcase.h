#pragma once

#include <string>

namespace quarn::unittest {

class TestResult;

// The base of every self test. Constructing one appends it to the test
// registry, so a static test object registers itself before main.
class TestCase
{
public:
    explicit TestCase(const std::string& name);
    TestCase(const TestCase&) = delete;
    TestCase& operator=(const TestCase&) = delete;
    // Leaves the registry, which never points at a test that is gone.
    virtual ~TestCase();

    virtual void setUp() {}
    virtual void tearDown() {}
    virtual void run(TestResult& result) = 0;

    const std::string& getName() const { return m_name; }

private:
    std::string m_name;
};

} // namespace quarn::unittest
