#pragma once

#include <cstdint>
#include <ios>
#include <map>
#include <ostream>
#include <string>

#include "quarn/core/stats/profileroutputhandler.h"

namespace quarn::core {

// Writes the profiler's statistics as a fixed-width text table: one line per
// section, then per-frame figures of the main loop and the overall totals.
class TextProfilerOutputHandler : public ProfilerOutputHandler
{
public:
    explicit TextProfilerOutputHandler(std::ostream& out);

    void beginOutput() override;
    void endOutput() override;
    void outputSection(const Profiler::Section& section) override;

private:
    struct Entry
    {
        double seconds = 0.0;
        std::uint32_t calls = 0;
        std::string name;
    };
    using Table = std::map<std::string, Entry>;

    static void add(Table& table, const Profiler::Section& section, double seconds);
    // Seconds × scale ÷ frames and calls ÷ frames, largest first; skipShort
    // leaves out entries below 10 ms.
    void writeTable(const Table& table, double scale, std::uint32_t frames, const char* unit, bool skipShort);

    std::ostream& m_out;
    std::ios::fmtflags m_flags;
    std::streamsize m_precision;
    Table m_mainLoop;
    Table m_overall;
    const Profiler::Section* m_mainLoopSection = nullptr;
};

} // namespace quarn::core
