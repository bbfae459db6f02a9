#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::posix {

// A failed system call: the caller's text, ": " and the system's own text for
// the error (errno's unless the call reports its error another way, as the
// dynamic loader does).
class SystemException : public quarn::core::Exception
{
public:
    SystemException(const std::string& text, const char* file, int line, const char* function);
    SystemException(const std::string& text, const std::string& systemText, const char* file, int line,
                    const char* function);
};

// The system's text for the current errno.
std::string getLastErrorText();
// The system's text for an error number; empty when the system has none.
std::string formatErrorMessage(int code);

} // namespace quarn::posix
