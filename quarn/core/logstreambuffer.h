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
    bool hasSink(const std::streambuf* sink) const;

    void setCurrentLevel(int level) { m_currentLevel = level; }
    int getCurrentLevel() const { return m_currentLevel; }

protected:
    int sync() override;
    void writeLine(const std::string& text) override;

private:
    std::vector<SinkList> m_sinks;
    int m_currentLevel = 0;
    // Serialises delivery; a copy gets a lock of its own.
    ClonePtr<std::mutex> m_lock;
};

} // namespace quarn::core
