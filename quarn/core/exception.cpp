/*
 * Gives an exception its message and a stack trace taken while it is being constructed, and logs
 * it at that moment. Copies carry their own trace and are not logged again. Catch blocks may add a
 * location with setThrowLocation before what() puts message and first frame together.
 */
#include "quarn/core/exception.h"

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"

namespace quarn::core {

namespace {

// Swallows every failure, since an exception escaping here would replace the one being built; the
// other methods therefore accept a null trace.
std::unique_ptr<debug::StackTrace> captureTrace()
{
    try {
        return std::make_unique<debug::StackTrace>();
    } catch (...) {
        return nullptr;
    }
}

debug::StackTrace::Frame locationFrame(const char* function, const char* file, int line)
{
    return {nullptr, function ? function : "", file ? file : "", line};
}

} // namespace

Exception::Exception(const std::string& message) : m_message(message), m_stackTrace(captureTrace())
{
    QUARN_LOG(LOG_DEBUG) << "Exception thrown: " << message << std::endl;
}

Exception::Exception(const std::string& message, const char* file, int line, const char* function)
    : m_message(message), m_stackTrace(captureTrace())
{
    auto location = locationFrame(function, file, line);
    if (m_stackTrace)
        m_stackTrace->insertFrame(location);
    QUARN_LOG(LOG_DEBUG) << "Exception thrown: " << message << " at " << location << std::endl;
}

Exception::Exception(const Exception& other)
    : std::exception(other), m_message(other.m_message), m_what(other.m_what),
      m_stackTrace(other.m_stackTrace ? std::make_unique<debug::StackTrace>(*other.m_stackTrace) : nullptr)
{
}

Exception& Exception::operator=(const Exception& other)
{
    if (this != &other) {
        m_message = other.m_message;
        m_what = other.m_what;
        m_stackTrace =
            other.m_stackTrace ? std::make_unique<debug::StackTrace>(*other.m_stackTrace) : nullptr;
    }
    return *this;
}

// Defined here because the header only declares StackTrace, and destroying the unique_ptr needs
// the full type.
Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    try {
        // Rebuilt on every call through the virtual getMessage(), so details a subclass gained
        // after construction show up; the next call may invalidate the pointer returned earlier.
        m_what = getMessage();
        if (m_stackTrace && m_stackTrace->getFrameCount() > 0)
            m_what += " (thrown from " + m_stackTrace->getFrame(0).toString() + ")";
        return m_what.c_str();
    } catch (...) {
        return "";
    }
}

std::string Exception::getMessage() const
{
    return m_message;
}

void Exception::setThrowLocation(const char* function, const char* file, int line)
{
    if (!m_stackTrace)
        return;
    // Frames made by locationFrame have a null address, which tells them from captured ones.
    if (m_stackTrace->getFrameCount() == 0 || m_stackTrace->getFrameAddress(0) == nullptr)
        m_stackTrace->insertFrame(locationFrame(function, file, line));
}

std::string Exception::getStackTraceString() const
{
    return m_stackTrace ? m_stackTrace->toString() : std::string();
}

} // namespace quarn::core
