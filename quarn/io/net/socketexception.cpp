#include "quarn/io/net/socketexception.h"

#include <cerrno>

namespace quarn::io::net {

std::string socketErrorText(int code)
{
    switch (code) {
    case 4: return "A signal interrupted recvfrom() before any data was available.";
    case 5: return "An I/O error occurred while reading from or writing to the file system.";
    case 9: return "The socket argument is not a valid file descriptor.";
    case 12: return "Insufficient memory was available to fulfill the request.";
    case 22: return "The MSG_OOB flag is set and no out-of-band data is available.";
    case 10035:
        return "The socket's file descriptor is marked O_NONBLOCK and no data is waiting to be received; or MSG_OOB "
               "is set and no out-of-band data is available and either the socket's file descriptor is marked "
               "O_NONBLOCK or the socket does not support blocking to await out-of-band data.";
    case 10038: return "The socket argument does not refer to a socket.";
    case 10045: return "The specified flags are not supported for this socket type.";
    case 10054: return "A connection was forcibly closed by a peer.";
    case 10055: return "Insufficient resources were available in the system to perform the operation.";
    case 10057: return "A receive is attempted on a connection-mode socket that is not connected.";
    case 10060:
        return "The connection timed out during connection establishment, or due to a transmission timeout on "
               "active connection.";
    default: return "Unknown error";
    }
}

int socketErrorCode(int error)
{
    switch (error) {
    case EWOULDBLOCK: return 10035;
    case ENOTSOCK: return 10038;
    case EOPNOTSUPP: return 10045;
    // An unreachable peer shows as a refused connection on the next receive.
    case ECONNRESET:
    case ECONNREFUSED: return 10054;
    case ENOBUFS: return 10055;
    case ENOTCONN: return 10057;
    case ETIMEDOUT: return 10060;
    default: return error;
    }
}

SocketException::SocketException(const std::string& message, int code, const char* file, int line,
                                 const char* function)
    : quarn::core::Exception(message + " (" + socketErrorText(code) + ")", file, line, function), m_code(code)
{
}

} // namespace quarn::io::net
