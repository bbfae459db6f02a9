#include "quarn/core/logstreambuffer.h"

#include <algorithm>

namespace quarn::core {

LogStreamBuffer::LogStreamBuffer()
    : io::BufferedStreamBuffer(BUFFER_SIZE), m_sinks(6),
      m_lock(new std::mutex, [](const std::mutex*) { return new std::mutex; })
{
}

LogStreamBuffer::SinkList& LogStreamBuffer::getSinks(int level)
{
    if (static_cast<std::size_t>(level) >= m_sinks.size())
        m_sinks.resize(static_cast<std::size_t>(level) + 1);
    return m_sinks[static_cast<std::size_t>(level)];
}

void LogStreamBuffer::addSink(std::streambuf* sink, int level)
{
    if (level >= 0)
        getSinks(level).push_back(sink);
}

bool LogStreamBuffer::hasSink(const std::streambuf* sink) const
{
    return std::any_of(m_sinks.begin(), m_sinks.end(), [sink](const SinkList& list) {
        return std::find(list.begin(), list.end(), sink) != list.end();
    });
}

int LogStreamBuffer::sync()
{
    std::lock_guard<std::mutex> lock(*m_lock);
    return io::BufferedStreamBuffer::sync();
}

void LogStreamBuffer::writeLine(const std::string& text)
{
    if (m_currentLevel < 0 || static_cast<std::size_t>(m_currentLevel) >= m_sinks.size())
        return;
    for (std::streambuf* sink : m_sinks[static_cast<std::size_t>(m_currentLevel)]) {
        sink->sputn(text.data(), static_cast<std::streamsize>(text.size()));
        sink->pubsync();
    }
}

} // namespace quarn::core
