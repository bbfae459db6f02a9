#include "quarn/core/exception.h"

namespace quarn::core {

Exception::Exception(const std::string& message) : m_message(message) {}

Exception::Exception(const std::string& message, const char* file, int line, const char* function)
    : m_message(message)
{
    setThrowLocation(function, file, line);
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    try {
        m_what = getMessage();
        if (!m_location.empty())
            m_what += " (thrown from " + m_location + ")";
        return m_what.c_str();
    } catch (...) {
        return "";
    }
}

std::string Exception::getMessage() const { return m_message; }

void Exception::setThrowLocation(const char* function, const char* file, int line)
{
    m_location = std::string(function ? function : "") + " (" + (file ? file : "") + ", line " +
                 std::to_string(line) + ")";
}

} // namespace quarn::core
