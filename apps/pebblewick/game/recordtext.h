#pragma once

#include <istream>
#include <ostream>
#include <vector>

#include "apps/pebblewick/game/replayshots.h"
#include "apps/pebblewick/kernel/record.h"

namespace quarn::pebblewick::kernel {

// An input record as text, for records kept with the sources: the binary
// record file is written from it before a replay. One entry a line:
//
//   seed <number>                  the seed every random generator starts from
//   frame <begin time> <step>      a new frame, both in seconds
//   repeat <count>                 that many more frames without input, each
//                                  beginning where the one before ended, with
//                                  the same step
//   key <event> <code> <status> <seconds held>
//   mouse <event> <button> <seconds held>;<buttons>;<axes>;<relative axes>
//   shot <name>                    a step of the play, done in this frame
//
// "key" and "mouse" add a message to the frame begun last. Blank lines and
// lines starting with '#' are skipped. The bodies' states are not kept.
struct RecordText
{
    RecordRefPtr record;
    std::vector<ReplayShots::Step> steps;

    // More frames than an hour at a thousand frames a second is no record.
    static constexpr long MAXIMUM_FRAMES = 3600L * 1000L;
    static constexpr std::size_t MAXIMUM_INPUTS_PER_FRAME = 1000;

    // Throws, naming the line, when an entry is malformed, a count or time
    // is out of range, a message or step comes before the first frame, or
    // a step name is refused by the step list.
    static RecordText read(std::istream& in);
    static RecordText readFile(const std::string& path);
    // Frames without input that follow on from the one before become one
    // "repeat"; times are written exactly.
    static void write(std::ostream& out, const Record& record, const std::vector<ReplayShots::Step>& steps);
};

} // namespace quarn::pebblewick::kernel
