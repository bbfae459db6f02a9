#pragma once

#include <cstdint>

namespace quarn::core {

// The profiler's clock: a tick counter and its rate in MHz. By default the
// ticks are nanoseconds of the monotonic clock (1000 MHz exactly); tests and
// tools may put another source in its place.
using CpuTickSource = std::int64_t (*)();

std::int64_t readCpuTicks();
std::uint32_t getCpuClockMHz();

// Replaces the tick source and its rate; a null source restores the default.
void setCpuClock(CpuTickSource source, std::uint32_t megahertz);

// Seconds for a number of ticks, in double precision so that clocks faster
// than 4295 MHz convert right. An unknown rate (0 MHz) gives 0 seconds.
double cpuTicksToSeconds(std::int64_t ticks);

} // namespace quarn::core
