#pragma once

#include <exception>
#include <memory>
#include <string>

#include "quarn/core/sourcelocation.h"

namespace quarn::core {

namespace debug {
class StackTrace;
}

// Base of the engine's and game's exceptions: a message and the stack trace
// captured when it was made, led by the throw location when one is given.
class Exception : public std::exception
{
public:
    explicit Exception(const std::string& message);
    Exception(const std::string& message, const char* file, int line, const char* function);
    Exception(const Exception& other);
    Exception& operator=(const Exception& other);
    ~Exception() override;

    // The message, then " (thrown from " and the first frame when there is one.
    const char* what() const noexcept override;
    virtual std::string getMessage() const;

    // Names a new outermost location, unless the trace begins with a captured
    // frame; catch blocks call it before rethrowing.
    void setThrowLocation(const char* function, const char* file, int line);
    std::string getStackTraceString() const;
    // Null only when the trace could not be allocated.
    const debug::StackTrace* getStackTrace() const { return m_stackTrace.get(); }

private:
    std::string m_message;
    mutable std::string m_what;
    std::unique_ptr<debug::StackTrace> m_stackTrace;
};

} // namespace quarn::core

// Throws an exception of the given type whose constructor takes its own
// arguments followed by (file, line, function).
#define QUARN_THROW(ExceptionType, ...) throw ExceptionType(__VA_ARGS__, QUARN_SOURCE_POSITION)
