/*
 * Prints a line for each section as it arrives and adds its time and calls to tables keyed by
 * section name, which endOutput prints as summaries. Sections of the same name under different
 * parents therefore share one summary row. The calls must come as beginOutput, the sections, then
 * endOutput: the first clears the tables and saves the stream's format, the last restores it.
 */
#include "quarn/core/stats/textprofileroutputhandler.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <vector>

#include "quarn/core/stats/cpuclock.h"

namespace quarn::core {

namespace {

// Climbs from the section through its parents, starting with itself, so the main loop section
// counts as part of its own loop. mainLoop is written only when the answer is true.
bool isInMainLoop(const Profiler::Section& section, const Profiler::Section*& mainLoop)
{
    for (const Profiler::Section* s = &section; s; s = s->parent) {
        if (std::strcmp(s->name, Profiler::MAIN_LOOP) == 0) {
            mainLoop = s;
            return true;
        }
    }
    return false;
}

} // namespace

TextProfilerOutputHandler::TextProfilerOutputHandler(std::ostream& out)
    : m_out(out), m_flags(out.flags()), m_precision(out.precision())
{
}

void TextProfilerOutputHandler::beginOutput()
{
    m_out << "  Time   Average  Minimum  Maximum  Calls  Profile Name" << std::endl;
    m_out << std::string(56, '-') << std::endl;
    // Saved before the fixed two-digit format is set, so that endOutput can give the stream back
    // as it was.
    m_flags = m_out.flags();
    m_precision = m_out.precision();
    m_out << std::fixed << std::setprecision(2);
    m_mainLoopSection = nullptr;
    // Both tables start empty, so a handler used twice does not count twice.
    m_mainLoop.clear();
    m_overall.clear();
}

void TextProfilerOutputHandler::outputSection(const Profiler::Section& section)
{
    const double seconds = cpuTicksToSeconds(section.totalTicks);
    m_out << std::setw(6) << seconds << "s ";
    if (section.totalCalls != 0) {
        m_out << std::setw(7) << section.averageShare * 100.0 << "% " << std::setw(7)
              << section.minimumShare * 100.0 << "% " << std::setw(7) << section.maximumShare * 100.0 << "% ";
    } else {
        m_out << " ------------------------- ";
    }
    m_out << std::setw(6) << section.totalCalls << " " << std::string(std::max(section.depth, 0), ' ')
          << section.name << std::endl;

    const Profiler::Section* mainLoop = nullptr;
    if (isInMainLoop(section, mainLoop)) {
        // The pointer is read again in endOutput, so the section must outlive the whole output.
        m_mainLoopSection = mainLoop;
        add(m_mainLoop, section, seconds);
    }
    add(m_overall, section, seconds);
}

void TextProfilerOutputHandler::endOutput()
{
    if (m_mainLoopSection && m_mainLoopSection->totalCalls != 0) {
        // The main loop runs once per frame, so its call count is the divisor: 2.0 s over 500
        // frames prints as 4.00 ms. The check above keeps a zero out of the division.
        const std::uint32_t frames = m_mainLoopSection->totalCalls;
        m_out << std::endl << "Main loop statistics for " << frames << " frames:" << std::endl;
        writeTable(m_mainLoop, 1000.0, frames, "ms ", false);
    }
    m_out << std::endl << "Overall statistics:" << std::endl;
    writeTable(m_overall, 1.0, 1, "s ", true);
    m_out.flags(m_flags);
    m_out.precision(m_precision);
}

void TextProfilerOutputHandler::add(Table& table, const Profiler::Section& section, double seconds)
{
    Entry& entry = table[section.name];
    entry.name = section.name;
    entry.seconds += seconds;
    entry.calls += section.totalCalls;
}

void TextProfilerOutputHandler::writeTable(const Table& table, double scale, std::uint32_t frames,
                                           const char* unit, bool skipShort)
{
    std::vector<const Entry*> entries;
    for (const auto& item : table)
        if (!skipShort || item.second.seconds >= 0.01)
            entries.push_back(&item.second);
    // The table is in name order and the sort is stable, so entries with equal times stay
    // alphabetical.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry* a, const Entry* b) { return a->seconds > b->seconds; });
    // Calls per frame is an integer division: 1250 calls in 500 frames print as 2.
    for (const Entry* entry : entries)
        m_out << std::setw(6) << entry->seconds * scale / frames << unit << std::setw(4)
              << entry->calls / frames << " " << entry->name << std::endl;
}

} // namespace quarn::core
