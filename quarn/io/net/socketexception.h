#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::io::net {

// The texts of the socket error codes; the codes are those the sockets layer
// reports, with POSIX errno values mapped onto them (see socketErrorCode).
std::string socketErrorText(int code);
// The code for an errno value: would-block 10035, connection reset or
// refused 10054, and so on; values without a code of their own stay.
int socketErrorCode(int error);

// message + " (" + the error text + ")".
class SocketException : public quarn::core::Exception
{
public:
    SocketException(const std::string& message, int code, const char* file, int line, const char* function);
    int getCode() const { return m_code; }

private:
    int m_code;
};

} // namespace quarn::io::net
