/*
 * Formats assertion reports and supplies the handlers that act on them. fireAssertion is the entry
 * point: it logs the report and a stack trace, then calls the function registered for the level,
 * which may return, throw or abort.
 */
#include "quarn/core/assertion.h"

#include <cstdlib>
#include <sstream>

#include "quarn/core/assert.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"

namespace quarn::core {

std::string Assertion::levelText(int level)
{
    switch (level) {
    case LEVEL_WARNING:
        return "Warning";
    case LEVEL_FAILED:
        return "Assertion failed";
    case LEVEL_ERROR:
        return "Assertion failed (Error)";
    case LEVEL_FATAL:
        return "Assertion failed (FATAL)";
    default:
        return "Assertion failed (level=" + std::to_string(level) + ")";
    }
}

void Assertion::print(std::ostream& out) const
{
    out << std::endl;
    out << m_file << "(" << m_line << ") : " << levelText(m_level) << " - ";
    if (!m_message.empty())
        out << m_message;
    else
        out << "Expression: " << m_expression;
    out << std::endl;
    bool first = true;
    for (const auto& [value, name] : m_values) {
        out << (first ? "Values: " : "        ") << name << "='" << value << "'" << std::endl;
        first = false;
    }
}

std::string Assertion::toString() const
{
    std::ostringstream text;
    print(text);
    return text.str();
}

std::ostream& operator<<(std::ostream& out, const Assertion& assertion)
{
    assertion.print(out);
    return out;
}

namespace debug {

void logWarning(const Assertion& assertion)
{
    log(Logger::LOG_WARNING, nullptr, 0) << assertion;
}

void askPlatform(const Assertion& assertion)
{
    quarn::system::Platform::handleAssertion(assertion, quarn::system::Platform::instance());
}

// The failing file and line reach the catcher inside the message text.
void defaultErrorHandler(const Assertion& assertion)
{
    throw Exception(assertion.toString(), QUARN_SOURCE_POSITION);
}

void fatalHandler(const Assertion& assertion)
{
    // Logging has to come first, since abort runs no destructors and never returns.
    log(Logger::LOG_ERROR, nullptr, 0) << assertion;
    std::abort();
}

void fireAssertion(const Assertion& assertion)
{
    QUARN_LOG(LOG_DEBUG) << assertion;
    StackTrace trace;
    QUARN_LOG(LOG_DEBUG) << "Stack trace:" << std::endl << trace << std::endl;
    Assert::getHandler(assertion.getLevel())(assertion);
}

} // namespace debug

} // namespace quarn::core
