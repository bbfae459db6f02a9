#include "quarn/core/system/posix/systemexception.h"

#include <cerrno>
#include <cstring>

namespace quarn::posix {

SystemException::SystemException(const std::string& text, const char* file, int line, const char* function)
    : SystemException(text, getLastErrorText(), file, line, function)
{
}

SystemException::SystemException(const std::string& text, const std::string& systemText, const char* file,
                                 int line, const char* function)
    : quarn::core::Exception(text + ": " + systemText, file, line, function)
{
}

std::string getLastErrorText()
{
    return formatErrorMessage(errno);
}

std::string formatErrorMessage(int code)
{
    // strerror invents "Unknown error N" for numbers it does not know; the
    // name lookup tells those apart.
    if (!strerrorname_np(code))
        return {};
    char buffer[256];
    return strerror_r(code, buffer, sizeof(buffer));
}

} // namespace quarn::posix
