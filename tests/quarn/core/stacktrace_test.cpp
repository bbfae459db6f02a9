/*
 * Checks the capture and printing of call stacks and a log of reference events that can be dumped
 * for one object. Traces are either captured live, or made empty by switching capture off and then
 * filled by hand, which gives fixed text to compare. The capture switch and the tracker are shared
 * by the whole process, so the tests set them back after use.
 */
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/referencetracker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using quarn::core::ReferenceTracker;
using quarn::core::debug::StackTrace;

// Exported from the test program, so the capture can name it.
__attribute__((noinline)) StackTrace quarnCaptureHere()
{
    StackTrace trace;
    asm volatile("" ::: "memory"); // keeps the call from becoming a tail call
    return trace;
}

namespace {

StackTrace emptyTrace()
{
    // Capture happens in the constructor, so the switch has to be off just while the trace is
    // being created.
    StackTrace::enabled = false;
    StackTrace trace;
    StackTrace::enabled = true;
    return trace;
}

TEST(StackTrace, CapturesDemangledSymbolsAndModules)
{
    StackTrace trace = quarnCaptureHere();
    ASSERT_GT(trace.getFrameCount(), 1);
    // Symbols are looked up when read: a copy made before, and a single
    // frame read first, are named alike.
    const StackTrace copy = trace;
    const StackTrace::Frame first = trace.getFrame(0);
    EXPECT_EQ(trace.getFrameAddress(0), first.address);
    EXPECT_EQ(copy.getFrames().front().toString(), first.toString());
    EXPECT_EQ(trace.getFrames().front().toString(), first.toString());
    bool named = false;
    for (const auto& frame : trace.getFrames()) {
        EXPECT_NE(nullptr, frame.address);
        // A captured frame is described as a symbol, " in " and a module. It has no source
        // position, which shows as an empty file and line -1.
        EXPECT_NE(std::string::npos, frame.description.find(" in "));
        EXPECT_TRUE(frame.file.empty());
        EXPECT_EQ(-1, frame.line);
        named = named || frame.description.find("quarnCaptureHere()") != std::string::npos;
    }
    EXPECT_TRUE(named) << trace;
    // The argument caps the number of frames; the real stack is deeper, as the check for more than
    // one frame and the test runner's own calls suggest.
    StackTrace limited(2);
    EXPECT_EQ(2, limited.getFrameCount());
}

TEST(StackTrace, DisabledCapturesNothing)
{
    EXPECT_EQ(0, emptyTrace().getFrameCount());
}

TEST(StackTrace, FrameTextAndPrintLimit)
{
    StackTrace trace = emptyTrace();
    for (int i = 0; i < 10; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        trace.addFrame({nullptr, name, "file", i});
    }
    std::ostringstream out;
    trace.print(out, 3);
    EXPECT_EQ("f0 (file)\nf1 (file, line 1)\nf2 (file, line 2)\n... (7 more)\n", out.str());
    std::ostringstream all;
    // With a limit equal to the frame count nothing is left over, and the closing line disappears.
    trace.print(all, 10);
    EXPECT_EQ(std::string::npos, all.str().find("more"));
    std::ostringstream none;
    // A negative limit acts like 0: no frame is printed and the remainder is 10, not 12.
    trace.print(none, -2);
    EXPECT_EQ("... (10 more)\n", none.str());

    int anything = 0;
    StackTrace::Frame captured{&anything, "symbol in module", "", -1};
    std::ostringstream address;
    // A frame with an address starts with it, unlike the null ones above. The expected text is
    // built with a stream because the printed form of a pointer depends on the platform.
    address << static_cast<const void*>(&anything) << ": symbol in module";
    EXPECT_EQ(address.str(), captured.toString());
}

TEST(ReferenceTracker, DumpsOneObjectsEventsOnlyWhenEnabled)
{
    ReferenceTracker& tracker = ReferenceTracker::instance();
    int object = 0, other = 0;
    // Recorded while the tracker is off, so it must be missing from the later dump too, not merely
    // from this one.
    tracker.record(ReferenceTracker::EVENT_ADD_REFERENCE, &object, "ignored", false);
    std::ostringstream off;
    tracker.dump(&object, off);
    EXPECT_EQ("", off.str());

    tracker.setEnabled(true);
    tracker.record(ReferenceTracker::EVENT_ADD_REFERENCE, &object, "first", false);
    tracker.record(ReferenceTracker::EVENT_REMOVE_REFERENCE, &other, "elsewhere", false);
    tracker.record(ReferenceTracker::EVENT_RELEASE, &object, "last", true);
    std::ostringstream out;
    tracker.dump(&object, out);
    tracker.setEnabled(false);
    std::string text = out.str();
    // The true passed with the last event asks for a stack trace, so the dump goes on with an
    // address after "release: last". The event of the other object, recorded between the two, does
    // not appear.
    EXPECT_EQ(0u, text.find("addReference: first\nrelease: last\n0x"));
    EXPECT_EQ(std::string::npos, text.find("elsewhere"));
    EXPECT_EQ(std::string::npos, text.find("ignored"));
}

} // namespace
