/*
 * Times nested sections in a tree. Entering finds or creates a child of the current section and
 * stamps its start; leaving adds the elapsed ticks to the section and to its parent's child time.
 * Leaving a section directly below the root folds its whole subtree into the running statistics
 * and clears the frame counters. Entries and exits must nest, because m_current alone records
 * which section is open.
 */
#include "quarn/core/stats/profiler.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <new>

#include "quarn/core/exception.h"
#include "quarn/core/io/binaryioexception.h"
#include "quarn/core/logger.h"
#include "quarn/core/stats/cpuclock.h"
#include "quarn/core/stats/textprofileroutputhandler.h"

namespace quarn::core {

const char* const Profiler::MAIN_LOOP = "Main loop";

namespace {

const char* const ROOT_NAME = "Root";
constexpr std::size_t POOL_CHUNK_SIZE = 100;

void outputTree(const Profiler::Section& section, ProfilerOutputHandler& handler)
{
    handler.outputSection(section);
    for (const Profiler::Section* child : section.children)
        outputTree(*child, handler);
}

void resetTree(Profiler::Section& section)
{
    section.resetStatistics();
    for (Profiler::Section* child : section.children)
        resetTree(*child);
}

} // namespace

Profiler::Section::Section(const char* name, Section* parent)
    : name(name), parent(parent), depth(parent ? parent->depth + 1 : 0)
{
    resetStatistics();
}

void Profiler::Section::resetStatistics()
{
    frameTicks = frameChildTicks = 0;
    frameCalls = 0;
    frameShare = 0.0f;
    totalTicks = totalChildTicks = 0;
    totalCalls = 0;
    averageShare = 0.0f;
    samples = 0;
    // Starting at the largest float lets the first fold replace it; a section not yet folded still
    // holds this value.
    minimumShare = std::numeric_limits<float>::max();
    maximumShare = 0.0f;
}

void Profiler::Section::fold(std::int64_t frameTotal)
{
    // Only time outside the children counts: 100 ticks with 30 in children, in a frame of 200,
    // give a share of 0.35.
    const std::int64_t own = frameTicks - frameChildTicks;
    frameShare = frameTotal ? float(double(own) / double(frameTotal)) : 0.0f;
    totalTicks += frameTicks;
    totalChildTicks += frameChildTicks;
    totalCalls += frameCalls;
    // Running mean without stored samples: an average of 0.5 over 3 samples and a new share of 0.1
    // give 1.6 / 4 = 0.4. A section not entered this frame is folded too, with share 0.
    averageShare = (averageShare * float(samples) + frameShare) / float(samples + 1);
    ++samples;
    if (frameShare < minimumShare)
        minimumShare = frameShare;
    if (frameShare > maximumShare)
        maximumShare = frameShare;
    frameTicks = frameChildTicks = 0;
    frameCalls = 0;
    for (Section* child : children)
        child->fold(frameTotal);
}

Profiler::Section* Profiler::Section::findChild(const char* childName) const
{
    for (Section* child : children)
        if (child->name == childName)
            return child;
    return nullptr;
}

Profiler::Profiler() : m_root(new Section(ROOT_NAME, nullptr)), m_current(m_root), m_pool(POOL_CHUNK_SIZE)
{
    m_root->startStamp = readCpuTicks();
}

Profiler::~Profiler()
{
    destroyChildren(*m_root);
    // The root came from new rather than the pool, so destroyChildren leaves it to be deleted
    // here.
    delete m_root;
}

void Profiler::destroyChildren(Section& section)
{
    for (Section* child : section.children) {
        destroyChildren(*child);
        // Sections are built by placement new, so the destructor runs by hand before the block
        // returns to the pool.
        child->~Section();
        m_pool.giveBack(child);
    }
    section.children.clear();
}

Profiler& Profiler::instance()
{
    static Profiler profiler;
    return profiler;
}

void Profiler::beginFrame()
{
    if (m_enabled)
        enter(MAIN_LOOP);
}

void Profiler::endFrame()
{
    // The root has no parent, and leave would follow that null pointer.
    if (m_enabled && m_current != m_root)
        leave();
}

void Profiler::enter(const char* name)
{
    Section* section = m_current->findChild(name);
    if (!section) {
        void* block = m_pool.take();
        try {
            section = new (block) Section(name, m_current);
            m_current->children.push_back(section);
        } catch (...) {
            // The pointer is still null if the constructor threw, but set if push_back did, so
            // only a finished section is destroyed.
            if (section)
                section->~Section();
            m_pool.giveBack(static_cast<Section*>(block));
            throw;
        }
    }
    m_current = section;
    ++section->frameCalls;
    // Stamped last, so that the lookup and any allocation above are not charged to this section.
    section->startStamp = readCpuTicks();
}

void Profiler::leave()
{
    Section* section = m_current;
    const std::int64_t elapsed = readCpuTicks() - section->startStamp;
    section->frameTicks += elapsed;
    section->parent->frameChildTicks += elapsed;
    // The elapsed time of this top section is the frame total against which all shares below it
    // are measured.
    if (section->parent == m_root)
        section->fold(elapsed);
    m_current = section->parent;
}

void Profiler::setEnabled(bool enabled)
{
    m_enabled = enabled;
    QUARN_LOG(LOG_DEBUG) << "Profiler " << (enabled ? "enabled" : "disabled") << std::endl;
}

void Profiler::resetStatistics()
{
    resetTree(*m_root);
}

void Profiler::outputStatistics(ProfilerOutputHandler& handler)
{
    if (m_current != m_root && m_current->frameTicks != 0)
        m_current->fold(readCpuTicks() - m_current->startStamp);
    handler.beginOutput();
    // Starts at the root's children, so the root itself is not output.
    for (const Section* child : m_root->children)
        outputTree(*child, handler);
    handler.endOutput();
}

namespace {

// The position is passed in so that the exception names the step that failed, not this helper.
[[noreturn]] void throwWriteFailure(const std::string& fileName, const char* file, int line, const char* function)
{
    quarn::io::FileWriteException failure(file, line, function);
    failure.setFileName(fileName);
    throw failure;
}

} // namespace

void Profiler::outputStatisticsToFile(const std::string& fileName)
{
    // Written beside the target and renamed into place, so a crash never
    // leaves half a table.
    const std::string temporary = fileName + ".tmp";
    {
        std::ofstream out(temporary, std::ios::out | std::ios::trunc);
        if (!out.good())
            throwWriteFailure(fileName, QUARN_SOURCE_POSITION);
        TextProfilerOutputHandler handler(out);
        outputStatistics(handler);
        // Closed explicitly so that a failed final flush shows in the stream state before the
        // rename; the destructor would not report it.
        out.close();
        if (out.fail()) {
            std::remove(temporary.c_str());
            throwWriteFailure(fileName, QUARN_SOURCE_POSITION);
        }
    }
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        std::remove(temporary.c_str());
        throwWriteFailure(fileName, QUARN_SOURCE_POSITION);
    }
}

} // namespace quarn::core
