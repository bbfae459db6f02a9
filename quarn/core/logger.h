#pragma once

#include <atomic>
#include <memory>
#include <ostream>
#include <streambuf>
#include <thread>

namespace quarn::core {

class LogStreamBuffer;

// The process-wide logger. A statement names a level and its source position
// and writes its text followed by std::endl; each level has its own list of
// sinks (console buffers chosen by the verbosity, log files, memory buffers).
class Logger
{
public:
    enum Verbosity {
        LOG_QUIET = 0,
        LOG_ERROR = 1,
        LOG_WARNING = 2,
        LOG_INFO = 3,
        LOG_DEBUG = 4,
        LOG_TRACE = 5
    };

    // Levels 1 to 4, as addSink and removeSink take it.
    static constexpr int ALL_LEVELS = -1;

    static Logger& instance();

    // False only when a statement of this level would reach no sink, so the
    // logging macro can skip formatting it. True before the logger exists
    // and after its shutdown, when statements still go somewhere.
    static bool isListening(int level)
    {
        unsigned bit = level >= 0 && level < 32 ? 1u << level : ~0u;
        return (s_listeningLevels.load(std::memory_order_relaxed) & bit) != 0;
    }

    // Selects the level and console colour and writes the prefix when both
    // the file and the line are given.
    std::ostream& stream(int level, const char* file, int line);
    // "[name] ", or "[name:line:error] " / "[name:line:warning] "; name is the
    // file's base name before its last ".".
    static void writePrefix(std::ostream& out, const char* file, int line, int level);

    // Returns the previous verbosity; the console is attached for the new one.
    int setVerbosity(int level);
    int getVerbosity() const { return m_verbosity; }

    // Attaches the stream's buffer to levels 1 to 4 until the stream is destroyed.
    void addStream(std::ostream& stream);
    void addSink(int level, std::streambuf* sink);
    void removeSink(std::streambuf* sink, int level);

    // Flushes and closes the logger; later statements go to standard error.
    void shutdown();
    static bool isDefunct();

    LogStreamBuffer& getBuffer() { return *m_buffer; }

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    Logger();
    ~Logger();

    void detachConsole(int verbosity);
    void updateListeningLevels();

    static std::atomic<unsigned> s_listeningLevels;
    void attachConsole(int verbosity);

    std::unique_ptr<LogStreamBuffer> m_buffer;
    std::unique_ptr<std::ostream> m_stream;
    int m_verbosity = LOG_QUIET;
    // The level whose console sinks are attached.
    int m_consoleVerbosity = LOG_QUIET;
    // Statements of other threads go through buffers of their own.
    std::thread::id m_ownerThread = std::this_thread::get_id();
};

std::ostream& log(int level, const char* file, int line);

} // namespace quarn::core

// A statement whose level nobody listens to is not formatted at all: its
// operands are not evaluated. The loop runs its statement at most once and,
// unlike an if/else, leaves no "else" for a caller's "if" to mistake as its own.
#define QUARN_LOG(level)                                                                                         \
    for (bool quarnLogListening = ::quarn::core::Logger::isListening(::quarn::core::Logger::level);            \
         quarnLogListening; quarnLogListening = false)                                                           \
    ::quarn::core::log(::quarn::core::Logger::level, __FILE__, __LINE__)
