/*
 * Checks the text form of a record and the step lists that name frames to be captured. One test
 * writes a record and its steps, reads them back and compares both, using a printed description of
 * each record in which doubles keep all their digits. The others feed in malformed text: a record
 * text must be refused with the number of the faulty line, a step list with an exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/game/recordtext.h"
#include "apps/pebblewick/game/replayshots.h"
#include "quarn/core/exception.h"

namespace {

namespace kernel = quarn::pebblewick::kernel;
using kernel::RecordText;
using kernel::ReplayShots;

// A key message with all its parts filled in. The 0.1 seconds have no exact binary form, so a
// shortened number in the text would change them.
kernel::InputState keyInput(const char* event, int code)
{
    kernel::InputState state;
    state.setEvent(event);
    quarn::input::KeyState key;
    key.keyCode = code;
    key.keyStatus = 1;
    key.pressedSince = 0.1;
    state.setKeyState(&key);
    return state;
}

// The button is passed separately from the button states: a move has -1 for none, a press its
// number. Negative and zero axis values are included so that the text has to carry both.
kernel::InputState mouseInput(const char* event, int button)
{
    kernel::InputState state;
    state.setEvent(event);
    state.setButton(button);
    quarn::input::MouseState mouse;
    mouse.m_buttonStates = {quarn::input::BUTTON_STATE_DOWN};
    mouse.m_axisStates = {137, 426, 0};
    mouse.m_relativeAxisStates = {-8, 3, 0};
    state.setMouseState(&mouse);
    return state;
}

// Turns a record into text, so that two of them can be compared at once and a difference is
// readable. With 17 significant digits two different doubles never print alike, hence equal texts
// mean equal times.
std::string describe(const kernel::Record& record)
{
    std::ostringstream out;
    out.precision(17);
    out << "seed " << record.getSeed() << "\n";
    for (const kernel::FrameLogRefPtr& frame : record.getFrameLogs()) {
        out << frame->getBeginTime() << " " << frame->getDeltaTime();
        for (const kernel::InputStateRefPtr& input : frame->getInputStates())
            out << " [" << input->getEvent() << " " << input->getButton() << " " << input->getKeyStateText() << "|"
                << input->getMouseStateText() << "]";
        out << "\n";
    }
    return out.str();
}

// Written and read again, a record keeps its seed, every frame's time and
// step to the last bit, its messages and the frames of its steps; frames
// without messages that follow on from the one before shrink to a count.
TEST(RecordTextTest, ARecordComesBackAsItWasWritten)
{
    kernel::RecordRefPtr record(new kernel::Record());
    record->setSeed(1797576022ULL);
    const double step = 1.0 / 30.0;
    double time = 0.0;
    // Adds a frame that begins where the last one ended and moves the time on by its length.
    // Changing the time between two calls is what makes a gap.
    const auto frame = [&](double length) {
        kernel::FrameLogRefPtr log(new kernel::FrameLog(time, length));
        record->addFrameLog(log);
        time += length;
        return log;
    };
    frame(0.0);
    for (int i = 0; i < 5; ++i)
        frame(step);
    const kernel::InputState down = keyInput("keydown", 13);
    frame(step)->addInputState(&down);
    frame(step);
    time += 0.25; // a gap: the next frame does not follow on
    const kernel::InputState move = mouseInput("mousemove", -1);
    const kernel::InputState press = mouseInput("mousedown", 0);
    kernel::FrameLogRefPtr both = frame(step);
    both->addInputState(&move);
    both->addInputState(&press);
    // Three equal frames in a row: after the first is written out, the other two can shrink to
    // "repeat 2".
    for (int i = 0; i < 3; ++i)
        frame(0.034);
    // Twelve frames were added, so 11 is the last index and 0 the first. Two steps share frame 3
    // and must both survive, in this order.
    const std::vector<ReplayShots::Step> steps = {{0, "start"}, {3, "middle"}, {3, "again"}, {11, "end"}};

    std::ostringstream written;
    RecordText::write(written, *record, steps);
    std::istringstream in(written.str());
    const RecordText read = RecordText::read(in);

    EXPECT_EQ(describe(*read.record), describe(*record)) << written.str();
    ASSERT_EQ(read.steps.size(), steps.size()) << written.str();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(read.steps[i].frame, steps[i].frame);
        EXPECT_EQ(read.steps[i].name, steps[i].name);
    }
    const std::string text = written.str();
    EXPECT_NE(text.find("repeat 2\n"), std::string::npos) << text;
    // One line each for the seed, 12 frames, 3 messages and 4 steps would make 20, so fewer than
    // that means frames were joined.
    EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 20) << text;
}

// What a record text may not hold: each is refused naming its line.
TEST(RecordTextTest, MalformedEntriesAreRefusedWithTheirLine)
{
    struct Case
    {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"an unknown entry", "frame 0 0\nwait 3\n"},
        {"a frame without its step", "frame 0\n"},
        {"a time that is no number", "frame 0 0\nframe nan 0.1\n"},
        {"a message before the first frame", "# none\nkey keydown 13 1 0\n"},
        {"a repeat before the first frame", "seed 1\nrepeat 3\n"},
        {"a negative repeat", "frame 0 0\nrepeat -1\n"},
        {"more frames than the limit", "frame 0 0\nrepeat 3600000\n"},
        {"an event that is no plain name", "frame 0 0\nkey Key.Down 13 1 0\n"},
        {"a key without its seconds", "frame 0 0\nkey keydown 13 1\n"},
        {"a mouse state of three parts", "frame 0 0\nmouse mousedown 0 0;1 0 0;137 426 0\n"},
        {"a step named as a path", "frame 0 0\nshot ../title\n"},
        {"a seed that is no number", "seed x\n"},
    };
    for (const Case& test : cases) {
        std::istringstream in(test.text);
        try {
            RecordText::read(in);
            ADD_FAILURE() << test.what << " was read";
        } catch (const quarn::core::Exception& e) {
            const int lines = int(std::count(test.text, test.text + std::strlen(test.text), '\n'));
            EXPECT_NE(e.getMessage().find("line " + std::to_string(lines)), std::string::npos)
                << test.what << ": " << e.getMessage();
        }
    }
}

// Comments and blank lines are skipped, which leaves three steps out of five lines. Equal frames
// such as 4 and 4 are allowed, falling ones such as 5 and 4 are not.
TEST(ReplayShotsTest, StepListsAreReadInFrameOrderWithPlainNames)
{
    std::istringstream good("# frame name\n\n4 logos\n4 title_2\n900 in-game\n");
    const std::vector<ReplayShots::Step> steps = ReplayShots::readSteps(good);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].frame, 4);
    EXPECT_EQ(steps[2].name, "in-game");

    // In order: a falling frame, a negative one, a word too many, a path as name, a missing name
    // and a frame that is no number.
    for (const char* bad : {"5 a\n4 b\n", "-1 a\n", "1 a b\n", "1 ../a\n", "1\n", "x a\n"}) {
        std::istringstream in(bad);
        EXPECT_THROW(ReplayShots::readSteps(in), quarn::core::Exception) << bad;
    }
}

} // namespace
