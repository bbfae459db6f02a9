#pragma once

#include <exception>
#include <string>

#include "quarn/core/sourcelocation.h"

namespace quarn::core {

// Base of every engine and game exception: message, throw location and stack trace.
class Exception : public std::exception
{
public:
    explicit Exception(const std::string& message);
    Exception(const std::string& message, const char* file, int line, const char* function);
    ~Exception() override;

    const char* what() const noexcept override;
    virtual std::string getMessage() const;

    void setThrowLocation(const char* function, const char* file, int line);

private:
    std::string m_message;
    mutable std::string m_what;
    std::string m_location;
};

} // namespace quarn::core

// Throws an exception of the given type whose constructor takes its own
// arguments followed by (file, line, function).
#define QUARN_THROW(ExceptionType, ...) throw ExceptionType(__VA_ARGS__, QUARN_SOURCE_POSITION)
