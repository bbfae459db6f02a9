/*
 * Gathers log output of all levels in a string buffer that is a logger sink from construction to
 * destruction.
 */
#pragma once

#include <sstream>
#include <string>

#include "quarn/core/logger.h"

namespace quarn::test {

// Collects what is logged while it lives.
class LogCapture
{
public:
    LogCapture() { quarn::core::Logger::instance().addSink(quarn::core::Logger::ALL_LEVELS, &m_log); }
    ~LogCapture() { quarn::core::Logger::instance().removeSink(&m_log, quarn::core::Logger::ALL_LEVELS); }
    // The logger is given the address of m_log, so the object must stay where it was built.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return m_log.str(); }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

private:
    std::stringbuf m_log;
};

} // namespace quarn::test
