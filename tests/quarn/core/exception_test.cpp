/*
 * Checks the text an Exception builds from its message and throw location, how later locations are
 * added to its trace, and what it logs when made. Most tests switch stack capture off, because
 * captured frames hold addresses that differ between runs and would make exact comparisons
 * impossible. The tests of capture itself leave it on and look only for fixed parts of the text.
 */
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/outofboundsexception.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using quarn::core::Exception;
using quarn::core::OutOfBoundsException;
using quarn::core::debug::StackTrace;

// Runs a test body with stack capture switched off, restoring it afterwards.
class WithoutCapture : public ::testing::Test
{
protected:
    // The switch is static and shared by all tests, so it has to be turned on again in TearDown.
    void SetUp() override { StackTrace::enabled = false; }
    void TearDown() override { StackTrace::enabled = true; }
};

using ExceptionWithoutCapture = WithoutCapture;

TEST_F(ExceptionWithoutCapture, WhatNamesTheThrowLocation)
{
    EXPECT_STREQ("plain", Exception("plain").what());
    struct Case
    {
        const char* file;
        int line;
        const char* expected;
    } cases[] = {
        {"dir/file", 12, "text (thrown from run (dir/file, line 12))"},
        {"dir/file", 0, "text (thrown from run (dir/file))"},
        {"dir/file", -3, "text (thrown from run (dir/file))"},
        {"", 12, "text (thrown from run)"},
    };
    // A line of zero or below drops the line part, and an empty file name drops the whole inner
    // bracket, leaving just the function name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(c.expected, Exception("text", c.file, c.line, "run").what());
    }
}

TEST_F(ExceptionWithoutCapture, SetThrowLocationAddsAnOuterLocation)
{
    Exception plain("text");
    plain.setThrowLocation("outer", "a/b", 3);
    EXPECT_STREQ("text (thrown from outer (a/b, line 3))", plain.what());

    Exception located("text", "inner/file", 7, "inner");
    located.setThrowLocation("outer", "outer/file", 9);
    // what() names the location added last, while the trace keeps the earlier one beneath it.
    EXPECT_STREQ("text (thrown from outer (outer/file, line 9))", located.what());
    EXPECT_EQ("outer (outer/file, line 9)\ninner (inner/file, line 7)\n", located.getStackTraceString());

    // Copies own their traces.
    Exception copy(located);
    copy.setThrowLocation("more", "x", 1);
    EXPECT_STREQ("text (thrown from outer (outer/file, line 9))", located.what());
    EXPECT_STREQ("text (thrown from more (x, line 1))", copy.what());
}

TEST(Exception, ACapturedFirstFrameIsKept)
{
    Exception captured("text");
    ASSERT_NE(nullptr, captured.getStackTrace());
    ASSERT_GT(captured.getStackTrace()->getFrameCount(), 0);
    std::string before = captured.what();
    EXPECT_NE(std::string::npos, before.find("text (thrown from 0x"));
    captured.setThrowLocation("outer", "a/b", 3);
    // When the first frame was captured, a location added later does not replace it in the text.
    EXPECT_EQ(before, captured.what());
}

TEST(Exception, ThrowRecordsThisSourceWithoutExtension)
{
    int line = 0;
    try {
        // The macro must stay on the very next line, or the recorded line will not match.
        line = __LINE__ + 1;
        QUARN_THROW(Exception, "failed");
    } catch (const Exception& e) {
        const auto& frame = e.getStackTrace()->getFrames().front();
        // The path includes the directories below the source root, so moving or renaming this
        // source means changing the text here.
        EXPECT_EQ("tests/quarn/core/exception_test", frame.file);
        EXPECT_EQ(line, frame.line);
        EXPECT_NE(std::string::npos, std::string(e.what()).find("failed (thrown from "));
    }
}

struct DetailedException : Exception
{
    using Exception::Exception;
    std::string getMessage() const override { return Exception::getMessage() + " [detail]"; }
};

TEST_F(ExceptionWithoutCapture, WhatUsesTheOverriddenMessage)
{
    // The file and line come before the function name in the constructor, so "g" is the file and
    // "f" the function.
    EXPECT_STREQ("base [detail] (thrown from f (g, line 1))", DetailedException("base", "g", 1, "f").what());
}

TEST_F(ExceptionWithoutCapture, OutOfBoundsText)
{
    OutOfBoundsException e(5, 5, "file", 2, "index");
    EXPECT_EQ("Index 5 out of bounds [0:5]!", e.getMessage());
    EXPECT_STREQ("Index 5 out of bounds [0:5]! (thrown from index (file, line 2))", e.what());
}

TEST_F(ExceptionWithoutCapture, MakingOneLogsAtDebugLevel)
{
    auto& logger = quarn::core::Logger::instance();
    std::stringbuf debug;
    logger.addSink(quarn::core::Logger::LOG_DEBUG, &debug);
    Exception plain("first");
    Exception located("second", "some/file", 3, "run");
    // The logger is shared and outlives this test, so the local buffer must be detached before it
    // is destroyed.
    logger.removeSink(&debug, quarn::core::Logger::LOG_DEBUG);
    // Construction alone writes the log entry, with no throw needed, and the location is added
    // only when one was given.
    EXPECT_EQ("[exception] Exception thrown: first\n"
              "[exception] Exception thrown: second at run (some/file, line 3)\n",
              debug.str());
}

} // namespace
