#pragma once

#include <ostream>

namespace quarn::core {

// The process-wide logger. A statement names a level and its source position
// and writes its text followed by std::endl.
class Logger
{
public:
    enum Verbosity
    {
        LOG_QUIET = 0,
        LOG_ERROR = 1,
        LOG_WARNING = 2,
        LOG_INFO = 3,
        LOG_DEBUG = 4,
        LOG_TRACE = 5
    };
};

std::ostream& log(int level, const char* file, int line);

} // namespace quarn::core

#define QUARN_LOG(level) ::quarn::core::log(::quarn::core::Logger::level, __FILE__, __LINE__)
