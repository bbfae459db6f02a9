/*
 * Holds a replaceable tick source and its rate in atomics, and converts ticks to seconds with the
 * rate set at the time of the call.
 */
#include "quarn/core/stats/cpuclock.h"

#include <atomic>
#include <ctime>

namespace quarn::core {

namespace {

std::int64_t monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

constexpr std::uint32_t MONOTONIC_MHZ = 1000;

std::atomic<CpuTickSource> g_source{&monotonicNanoseconds};
std::atomic<std::uint32_t> g_megahertz{MONOTONIC_MHZ};

} // namespace

std::int64_t readCpuTicks()
{
    return g_source.load(std::memory_order_relaxed)();
}

std::uint32_t getCpuClockMHz()
{
    return g_megahertz.load(std::memory_order_relaxed);
}

void setCpuClock(CpuTickSource source, std::uint32_t megahertz)
{
    // With a null source the passed rate is ignored, so the default clock keeps its own.
    if (!source) {
        source = &monotonicNanoseconds;
        megahertz = MONOTONIC_MHZ;
    }
    g_source.store(source);
    g_megahertz.store(megahertz);
}

double cpuTicksToSeconds(std::int64_t ticks)
{
    const std::uint32_t megahertz = getCpuClockMHz();
    if (megahertz == 0)
        return 0.0;
    // For example, 2500000 ticks at 1000 MHz are divided by 1e9, giving 0.0025 seconds.
    return double(ticks) / (double(megahertz) * 1e6);
}

} // namespace quarn::core
