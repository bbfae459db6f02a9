#include "quarn/framework/commonoptionhandler.h"

#include <cstring>
#include <fstream>
#include <string>

#include "quarn/core/logger.h"
#include "quarn/framework/optionparser.h"

namespace quarn::framework {

namespace {

struct VerbosityWord
{
    const char* word;
    int verbosity;
};

constexpr VerbosityWord VERBOSITY_WORDS[] = {
    {"trace", core::Logger::LOG_TRACE}, {"debug", core::Logger::LOG_DEBUG},
    {"info", core::Logger::LOG_INFO},   {"warning", core::Logger::LOG_WARNING},
    {"error", core::Logger::LOG_ERROR}, {"quiet", core::Logger::LOG_QUIET},
};

void detach(std::ofstream& stream)
{
    for (int level = core::Logger::LOG_ERROR; level <= core::Logger::LOG_TRACE; ++level)
        core::Logger::instance().removeSink(stream.rdbuf(), level);
}

// Closed at program end, after it has left the logger's sinks.
struct LogFile
{
    ~LogFile()
    {
        if (stream.is_open() && !core::Logger::isDefunct())
            detach(stream);
    }
    std::ofstream stream;
    // The levels the console took before the file replaced it.
    int levels = core::Logger::LOG_QUIET;
    bool replacedConsole = false;
};

LogFile& logFile()
{
    static LogFile file;
    return file;
}

// The console stops taking the log; the file takes every level the console
// took before. A later file takes the place of an earlier one.
void logIntoFile(const std::string& path)
{
    LogFile& file = logFile();
    if (file.stream.is_open()) {
        detach(file.stream);
        file.stream.close();
    }
    file.stream.clear();
    file.stream.open(path, std::ios::out | std::ios::trunc);
    if (!file.stream)
        return;
    core::Logger& logger = core::Logger::instance();
    int verbosity = logger.setVerbosity(core::Logger::LOG_QUIET);
    if (!file.replacedConsole || verbosity != core::Logger::LOG_QUIET)
        file.levels = verbosity;
    file.replacedConsole = true;
    for (int level = core::Logger::LOG_ERROR; level <= file.levels; ++level)
        logger.addSink(level, file.stream.rdbuf());
}

} // namespace

void CommonOptionHandler::handleOption(const char* name, int, const void* value, OptionMap&)
{
    if (std::strcmp(name, "help") == 0) {
        m_parser->printUsage();
        requestExit(0);
        return;
    }
    if (std::strcmp(name, "loglevel") != 0)
        return;
    std::string text = *static_cast<const char* const*>(value);
    if (text.empty())
        return;
    for (const VerbosityWord& entry : VERBOSITY_WORDS) {
        if (text == entry.word) {
            core::Logger::instance().setVerbosity(entry.verbosity);
            return;
        }
    }
    logIntoFile(text);
}

} // namespace quarn::framework
