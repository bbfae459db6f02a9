#pragma once

#include <mutex>
#include <streambuf>
#include <vector>

#include "quarn/core/bufferedstreambuffer.h"
#include "quarn/core/cloneptr.h"

namespace quarn::core {

// The logger's buffer: delivers each flushed piece of text to the sinks of
// the level of the statement being written. Sinks are not owned.
class LogStreamBuffer : public io::BufferedStreamBuffer
{
public:
    using SinkList = std::vector<std::streambuf*>;

    static constexpr std::size_t BUFFER_SIZE = 128;

    LogStreamBuffer();

    // The list of a level (0 or more), growing the table when needed.
    SinkList& getSinks(int level);
    void addSink(std::streambuf* sink, int level);
    // Takes out every occurrence.
    void removeSink(std::streambuf* sink, int level);
    bool hasSink(const std::streambuf* sink) const;
    // One bit for each level below 32 whose list is not empty.
    unsigned levelsWithSinks() const;

    // Writes a text to every sink of a level under the delivery lock; the
    // statement buffers of other threads deliver through it.
    void deliver(int level, const std::string& text);

    void setCurrentLevel(int level) { m_currentLevel = level; }
    int getCurrentLevel() const { return m_currentLevel; }

protected:
    int sync() override;
    void writeLine(const std::string& text) override;

private:
    std::vector<SinkList> m_sinks;
    int m_currentLevel = 0;
    void deliverLocked(int level, const std::string& text);

    // Serialises delivery and changes of the sink lists. Recursive, so a sink
    // that logs while it is written to does not deadlock. A copy gets a lock
    // of its own.
    ClonePtr<std::recursive_mutex> m_lock;
};

} // namespace quarn::core
