#include "quarn/core/logger.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "quarn/core/bufferedstreambuffer.h"
#include "quarn/core/logstreambuffer.h"

namespace quarn::core {

namespace {

std::atomic<Logger*> liveLogger{nullptr};
std::atomic<bool> defunct{false};

// Colours go to the console streams that are terminals, as ANSI escapes.
class ConsoleColour
{
public:
    void set(int level)
    {
        int colour = level == Logger::LOG_ERROR || level == Logger::LOG_WARNING ? level : 0;
        if (colour == m_current)
            return;
        // The console's own colours stay until a colour is first set.
        if (m_current < 0 && colour == 0)
            return;
        m_current = colour;
        write(colour == Logger::LOG_ERROR     ? "\033[1;31m"
              : colour == Logger::LOG_WARNING ? "\033[1;33m"
                                              : "\033[0m");
    }
    void reset()
    {
        if (m_current > 0)
            write("\033[0m");
        m_current = -1;
    }

private:
    void write(const char* escape)
    {
        static const bool outIsTerminal = isatty(STDOUT_FILENO) == 1;
        static const bool errIsTerminal = isatty(STDERR_FILENO) == 1;
        if (outIsTerminal)
            std::cout << escape << std::flush;
        if (errIsTerminal)
            std::cerr << escape << std::flush;
    }

    int m_current = -1; // -1: never set
};

ConsoleColour consoleColour;

// Statements made on threads other than the logger's own collect in a buffer
// of their thread, so that two threads never write into one put area; each
// flushed piece is delivered to the shared sinks under the delivery lock.
class ThreadLogBuffer : public io::BufferedStreamBuffer
{
public:
    ThreadLogBuffer() : io::BufferedStreamBuffer(LogStreamBuffer::BUFFER_SIZE) {}
    void setLevel(int level) { m_level = level; }

protected:
    void writeLine(const std::string& text) override
    {
        if (Logger* logger = liveLogger.load(); logger && !defunct)
            logger->getBuffer().deliver(m_level, text);
    }

private:
    int m_level = 0;
};

struct ThreadLogStream
{
    ThreadLogBuffer buffer;
    std::ostream stream{&buffer};

    ~ThreadLogStream() { stream.flush(); }
};

ThreadLogStream& threadLogStream()
{
    thread_local ThreadLogStream threadStream;
    return threadStream;
}

int streamIndex()
{
    static const int index = std::ios_base::xalloc();
    return index;
}

// Detaches a stream's buffer when the stream goes away.
void streamEvent(std::ios_base::event event, std::ios_base& stream, int index)
{
    if (event != std::ios_base::erase_event)
        return;
    Logger* logger = liveLogger.load();
    auto* sink = static_cast<std::streambuf*>(stream.pword(index));
    if (logger && sink)
        logger->removeSink(sink, Logger::ALL_LEVELS);
}

std::ostream& defunctStream(int level, const char* file, int line)
{
    std::cerr << "<logger defunct> ";
    if (file && line)
        Logger::writePrefix(std::cerr, file, line, level);
    return std::cerr;
}

constexpr int ALL_LEVELS_ORDER[] = {Logger::LOG_DEBUG, Logger::LOG_INFO, Logger::LOG_WARNING,
                                    Logger::LOG_ERROR};

} // namespace

// Every level counts as listened to until the logger has its sinks.
std::atomic<unsigned> Logger::s_listeningLevels{~0u};

void Logger::updateListeningLevels()
{
    s_listeningLevels = m_buffer ? m_buffer->levelsWithSinks() : ~0u;
}

Logger::Logger()
    : m_buffer(std::make_unique<LogStreamBuffer>()), m_stream(std::make_unique<std::ostream>(m_buffer.get()))
{
    liveLogger = this;
    setVerbosity(LOG_INFO);
}

Logger::~Logger() = default;

Logger& Logger::instance()
{
    // The first log statement may come from a static initializer that runs
    // before the standard streams of this module exist.
    static std::ios_base::Init streamsReady;
    // The object itself outlives program exit, so statics destroyed after the
    // shutdown can still reach it (and find it closed) without touching a
    // destroyed object.
    static Logger* logger = [] {
        auto* created = new Logger;
        std::atexit([] { instance().shutdown(); });
        return created;
    }();
    return *logger;
}

bool Logger::isDefunct()
{
    return defunct;
}

std::ostream& Logger::stream(int level, const char* file, int line)
{
    if (!m_stream)
        return defunctStream(level, file, line);
    if (std::this_thread::get_id() != m_ownerThread) {
        // No console colours here: they belong to the logger's own thread.
        ThreadLogStream& own = threadLogStream();
        own.buffer.setLevel(level);
        if (file && line)
            writePrefix(own.stream, file, line, level);
        return own.stream;
    }
    m_buffer->setCurrentLevel(level);
    consoleColour.set(level);
    if (file && line)
        writePrefix(*m_stream, file, line, level);
    return *m_stream;
}

void Logger::writePrefix(std::ostream& out, const char* file, int line, int level)
{
    std::string name(file ? file : "");
    // Both separators, so paths of either system give the base name.
    std::size_t separator = name.find_last_of("/\\");
    if (separator != std::string::npos)
        name.erase(0, separator + 1);
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    out << "[" << name;
    if (level == LOG_ERROR)
        out << ":" << line << ":error";
    else if (level == LOG_WARNING)
        out << ":" << line << ":warning";
    out << "] ";
}

void Logger::detachConsole(int verbosity)
{
    if (verbosity < 1 || verbosity > 5)
        return;
    for (int level = verbosity; level >= LOG_INFO; --level)
        removeSink(std::cout.rdbuf(), level);
    for (int level = LOG_WARNING; level >= LOG_ERROR; --level)
        if (level <= verbosity)
            removeSink(std::cerr.rdbuf(), level);
}

void Logger::attachConsole(int verbosity)
{
    if (verbosity < 1 || verbosity > 5)
        return;
    for (int level = verbosity; level >= LOG_INFO; --level)
        addSink(level, std::cout.rdbuf());
    for (int level = LOG_WARNING; level >= LOG_ERROR; --level)
        if (level <= verbosity)
            addSink(level, std::cerr.rdbuf());
}

int Logger::setVerbosity(int level)
{
    if (level == m_verbosity && level == m_consoleVerbosity)
        return level;
    int old = m_verbosity;
    detachConsole(m_consoleVerbosity);
    attachConsole(level);
    // A level outside the range detaches the console without being kept;
    // the console's own level remembers that, so setting the kept level
    // again attaches it once more.
    const bool known = level >= LOG_QUIET && level <= LOG_TRACE;
    m_consoleVerbosity = known ? level : LOG_QUIET;
    if (known)
        m_verbosity = level;
    return old;
}

void Logger::addStream(std::ostream& stream)
{
    std::streambuf* sink = stream.rdbuf();
    if (!sink || !m_buffer || m_buffer->hasSink(sink))
        return;
    stream.pword(streamIndex()) = sink;
    stream.register_callback(&streamEvent, streamIndex());
    addSink(ALL_LEVELS, sink);
}

void Logger::addSink(int level, std::streambuf* sink)
{
    if (!sink || !m_buffer)
        return;
    if (level == ALL_LEVELS) {
        for (int each : ALL_LEVELS_ORDER)
            m_buffer->addSink(sink, each);
    } else
        m_buffer->addSink(sink, level);
    updateListeningLevels();
}

void Logger::removeSink(std::streambuf* sink, int level)
{
    if (!sink || !m_buffer)
        return;
    if (level == ALL_LEVELS) {
        for (int each : ALL_LEVELS_ORDER)
            m_buffer->removeSink(sink, each);
    } else
        m_buffer->removeSink(sink, level);
    updateListeningLevels();
}

void Logger::shutdown()
{
    if (!m_stream)
        return;
    m_stream->flush();
    consoleColour.reset();
    m_stream.reset();
    m_buffer.reset();
    updateListeningLevels();
    if (liveLogger == this) {
        liveLogger = nullptr;
        defunct = true;
    }
}

std::ostream& log(int level, const char* file, int line)
{
    // After shutdown the logger object may be gone with the other statics.
    if (defunct)
        return defunctStream(level, file, line);
    return Logger::instance().stream(level, file, line);
}

} // namespace quarn::core
