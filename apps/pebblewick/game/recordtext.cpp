/*
 * Turns the text form of an input record into a Record with its list of steps, and back. Reading
 * goes line by line: a frame or repeat entry moves the current frame on, and later messages and
 * steps attach to that frame, so the order of lines matters. Writing folds runs of evenly spaced,
 * empty frames into repeat entries, using the same addition as the reader, so that the times come
 * back unchanged. The first malformed line ends the reading with an exception.
 */
#include "apps/pebblewick/game/recordtext.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/io/ioexception.h"

namespace quarn::pebblewick::kernel {

namespace {

[[noreturn]] void refuseEntry(int line, const std::string& why)
{
    throw quarn::core::Exception("Input record text, line " + std::to_string(line) + ": " + why, QUARN_FILE,
                                 __LINE__, "quarn::pebblewick::kernel::RecordText::read");
}

// Checks only the form, 1 to 32 lower-case letters, so that a name is one field without blanks;
// whether such a message type exists is not asked here.
bool isEventName(const std::string& name)
{
    if (name.empty() || name.size() > 32)
        return false;
    for (const char c : name)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

// The rest of the line after the fields read so far, without its leading blanks.
std::string restOfLine(std::istringstream& fields)
{
    // Stays empty when nothing but blanks is left, which callers use as the proof that a line has
    // no surplus fields.
    std::string text;
    std::getline(fields >> std::ws, text);
    return text;
}

std::string exact(double value)
{
    std::ostringstream out;
    // 17 significant digits are enough for a double to be read back as the same value; the default
    // of 6 is not.
    out.precision(17);
    out << value;
    return out.str();
}

} // namespace

RecordText RecordText::read(std::istream& in)
{
    RecordText result;
    result.record = new Record();
    std::string text;
    int line = 0;
    long frames = 0;
    FrameLogRefPtr current;
    const auto addFrame = [&](double time, double step) {
        if (frames == MAXIMUM_FRAMES)
            refuseEntry(line, "more than " + std::to_string(MAXIMUM_FRAMES) + " frames");
        current = new FrameLog(time, step);
        result.record->addFrameLog(current);
        ++frames;
    };
    while (std::getline(in, text)) {
        ++line;
        std::istringstream fields(text);
        std::string entry;
        // Extraction skips leading blanks, so an indented '#' also starts a comment, and it fails
        // on a blank line.
        if (!(fields >> entry) || entry[0] == '#')
            continue;
        if (entry == "seed") {
            Record::Seed seed = 0;
            if (!(fields >> seed) || !restOfLine(fields).empty())
                refuseEntry(line, "expected a seed");
            result.record->setSeed(seed);
        } else if (entry == "frame") {
            double time = 0.0;
            double step = 0.0;
            if (!(fields >> time >> step) || !restOfLine(fields).empty() || !std::isfinite(time) || !std::isfinite(step))
                refuseEntry(line, "expected a frame's time and step");
            addFrame(time, step);
        } else if (entry == "repeat") {
            long count = 0;
            if (!current)
                refuseEntry(line, "a repeat before the first frame");
            // Compares with what is left of the limit instead of adding to frames, so a huge count
            // cannot overflow. With 3599990 frames read, a repeat of 10 passes and 11 is refused.
            if (!(fields >> count) || !restOfLine(fields).empty() || count < 0 || count > MAXIMUM_FRAMES - frames)
                refuseEntry(line, "expected a count of frames within the record's limit");
            const double step = current->getDeltaTime();
            // addFrame makes the new frame current, so each pass builds on the last: after "frame
            // 1 0.5", a repeat of 2 begins frames at 1.5 and 2.
            for (long i = 0; i < count; ++i)
                addFrame(current->getBeginTime() + step, step);
        } else if (entry == "key" || entry == "mouse") {
            if (!current)
                refuseEntry(line, "a message before the first frame");
            if (current->getInputStates().size() == MAXIMUM_INPUTS_PER_FRAME)
                refuseEntry(line, "more than " + std::to_string(MAXIMUM_INPUTS_PER_FRAME) + " messages in a frame");
            InputState state;
            std::string event;
            if (!(fields >> event) || !isEventName(event))
                refuseEntry(line, "expected a message type's name");
            state.setEvent(event);
            if (entry == "key") {
                const std::string key = restOfLine(fields);
                std::istringstream check(key);
                long code = 0, status = 0;
                double since = 0.0;
                if (!(check >> code >> status >> since) || !restOfLine(check).empty())
                    refuseEntry(line, "expected a key code, status and seconds held");
                state.setButton(-1);
                state.setKeyStateText(key);
            } else {
                std::int32_t button = 0;
                if (!(fields >> button))
                    refuseEntry(line, "expected a mouse button");
                const std::string mouse = restOfLine(fields);
                std::size_t separators = 0;
                // Four parts mean three semicolons; what the parts hold is not looked at here.
                for (const char c : mouse)
                    separators += c == ';';
                if (separators != 3)
                    refuseEntry(line, "expected the mouse state's four parts");
                state.setButton(button);
                state.setMouseStateText(mouse);
            }
            current->addInputState(&state);
        } else if (entry == "shot") {
            if (!current)
                refuseEntry(line, "a step before the first frame");
            std::ostringstream step;
            // Builds the line readSteps expects, with the zero-based index of the current frame: a
            // shot named door after the third frame becomes "2 door". A missing name or a second
            // word then fails there, so the rule for names stays in one place.
            step << (frames - 1) << " " << restOfLine(fields);
            std::istringstream stepLine(step.str());
            try {
                std::vector<ReplayShots::Step> one = ReplayShots::readSteps(stepLine);
                if (one.size() != 1 || result.steps.size() == ReplayShots::MAXIMUM_STEPS)
                    refuseEntry(line, "expected one step name");
                result.steps.push_back(one.front());
            } catch (const quarn::core::Exception& e) {
                refuseEntry(line, e.getMessage());
            }
        } else {
            refuseEntry(line, "unknown entry '" + entry + "'");
        }
    }
    return result;
}

RecordText RecordText::readFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        QUARN_THROW(quarn::io::FileNotFoundException, path);
    return read(in);
}

// The steps must be ordered by frame, since nextStep only moves forward; equal frames are fine.
void RecordText::write(std::ostream& out, const Record& record, const std::vector<ReplayShots::Step>& steps)
{
    out << "seed " << record.getSeed() << "\n";
    std::size_t nextStep = 0;
    long repeats = 0;
    const FrameLog* previous = nullptr;
    const std::vector<FrameLogRefPtr>& frames = record.getFrameLogs();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameLog& frame = *frames[i];
        const bool stepHere = nextStep < steps.size() && steps[nextStep].frame == static_cast<int>(i);
        // The times are compared exactly, with the sum that read will form. Frames at 0, 0.5 and 1
        // with step 0.5 and no input become one frame line and a repeat of 2. A step in the frame
        // prevents this, because a shot needs its own frame line before it.
        const bool followsOn = previous && frame.getInputStates().empty() && !stepHere &&
                               frame.getDeltaTime() == previous->getDeltaTime() &&
                               frame.getBeginTime() == previous->getBeginTime() + previous->getDeltaTime();
        if (followsOn) {
            ++repeats;
        } else {
            if (repeats > 0)
                out << "repeat " << repeats << "\n";
            repeats = 0;
            out << "frame " << exact(frame.getBeginTime()) << " " << exact(frame.getDeltaTime()) << "\n";
            for (const InputStateRefPtr& input : frame.getInputStates()) {
                if (input->getKeyState())
                    out << "key " << input->getEvent() << " " << input->getKeyStateText() << "\n";
                else if (input->getMouseState())
                    out << "mouse " << input->getEvent() << " " << input->getButton() << " "
                        << input->getMouseStateText() << "\n";
            }
            while (nextStep < steps.size() && steps[nextStep].frame == static_cast<int>(i))
                out << "shot " << steps[nextStep++].name << "\n";
        }
        previous = &frame;
    }
    // A run that reaches the last frame has no following frame line to flush it.
    if (repeats > 0)
        out << "repeat " << repeats << "\n";
}

} // namespace quarn::pebblewick::kernel
