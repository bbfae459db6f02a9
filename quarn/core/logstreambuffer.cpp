/*
 * Routes flushed log text to the sinks registered for a level. Text written to the stream collects
 * in the base class until a flush reaches writeLine, which uses the current level, while deliver
 * takes text and level directly and bypasses that buffer. Both paths end in deliverLocked, which
 * relies on its caller holding the mutex that also guards the sink lists.
 */
#include "quarn/core/logstreambuffer.h"

#include <algorithm>

namespace quarn::core {

// The cloner ignores its source because a mutex cannot be copied.
LogStreamBuffer::LogStreamBuffer()
    : io::BufferedStreamBuffer(BUFFER_SIZE), m_sinks(6),
      m_lock(new std::recursive_mutex, [](const std::recursive_mutex*) { return new std::recursive_mutex; })
{
}

LogStreamBuffer::SinkList& LogStreamBuffer::getSinks(int level)
{
    // Level 8 grows a table of 6 to 9 lists. Growth can move them, so a returned reference must
    // not be kept.
    if (static_cast<std::size_t>(level) >= m_sinks.size())
        m_sinks.resize(static_cast<std::size_t>(level) + 1);
    return m_sinks[static_cast<std::size_t>(level)];
}

void LogStreamBuffer::addSink(std::streambuf* sink, int level)
{
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    if (level >= 0)
        getSinks(level).push_back(sink);
}

void LogStreamBuffer::removeSink(std::streambuf* sink, int level)
{
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    if (level >= 0)
        std::erase(getSinks(level), sink);
}

bool LogStreamBuffer::hasSink(const std::streambuf* sink) const
{
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    return std::any_of(m_sinks.begin(), m_sinks.end(), [sink](const SinkList& list) {
        return std::find(list.begin(), list.end(), sink) != list.end();
    });
}

unsigned LogStreamBuffer::levelsWithSinks() const
{
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    unsigned levels = 0;
    // Sinks on levels 0 and 3 give 1 + 8 = 9.
    for (std::size_t level = 0; level < m_sinks.size() && level < 32; ++level)
        if (!m_sinks[level].empty())
            levels |= 1u << level;
    return levels;
}

int LogStreamBuffer::sync()
{
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    return io::BufferedStreamBuffer::sync();
}

void LogStreamBuffer::writeLine(const std::string& text)
{
    // Reached through sync (or overflow's sync), which holds the lock.
    deliverLocked(m_currentLevel, text);
}

void LogStreamBuffer::deliver(int level, const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(*m_lock);
    deliverLocked(level, text);
}

void LogStreamBuffer::deliverLocked(int level, const std::string& text)
{
    // Delivery does not grow the table: text for a level without a list is dropped.
    if (level < 0 || static_cast<std::size_t>(level) >= m_sinks.size())
        return;
    for (std::streambuf* sink : m_sinks[static_cast<std::size_t>(level)]) {
        sink->sputn(text.data(), static_cast<std::streamsize>(text.size()));
        sink->pubsync();
    }
}

} // namespace quarn::core
