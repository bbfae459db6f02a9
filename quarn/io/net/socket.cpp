#include "quarn/io/net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "quarn/core/assert.h"
#include "quarn/core/exception.h"
#include "quarn/io/net/socketexception.h"

namespace quarn::io::net {

namespace {

sockaddr_in toSocketAddress(const IPAddress& address)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = htonl(address.getAddress());
    result.sin_port = htons(static_cast<std::uint16_t>(address.getPort()));
    return result;
}

} // namespace

Socket::~Socket()
{
    close();
}

void Socket::open(unsigned port, const IPAddress& localAddress)
{
    close();
    const int handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (handle < 0)
        QUARN_THROW(SocketException, "Failed to create socket!", socketErrorCode(errno));
    const char* function = QUARN_FUNCTION;
    auto fail = [handle, function](const char* message, int line) {
        const int code = socketErrorCode(errno);
        ::close(handle);
        throw SocketException(message, code, QUARN_FILE, line, function);
    };
    IPAddress local = localAddress;
    local.setPort(port);
    const sockaddr_in bound = toSocketAddress(local);
    if (::bind(handle, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0)
        fail("Failed to bind socket!", __LINE__);
    sockaddr_in actual{};
    socklen_t length = sizeof actual;
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&actual), &length) != 0)
        fail("Failed to retrieve socket information!", __LINE__);
    const int flags = ::fcntl(handle, F_GETFL, 0);
    if (flags < 0 || ::fcntl(handle, F_SETFL, flags | O_NONBLOCK) != 0)
        fail("Failed to set non-blocking socket!", __LINE__);
    m_handle = handle;
    m_local = IPAddress();
    m_local.setAddress(ntohl(actual.sin_addr.s_addr));
    m_local.setPort(ntohs(actual.sin_port));
}

void Socket::close()
{
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
    m_local = IPAddress();
}

void Socket::send(const IPAddress& address, const void* data, int size)
{
    QUARN_ASSERT(data);
    if (!isOpen())
        return;
    const sockaddr_in target = toSocketAddress(address);
    const ssize_t sent = ::sendto(m_handle, data, static_cast<std::size_t>(size), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (sent != size) {
        const int code = socketErrorCode(errno);
        // An unreachable peer is reported here too on Linux; like a reset
        // while receiving, it is not an error of this socket.
        if (sent < 0 && code == 10054)
            return;
        QUARN_THROW(SocketException, "Failed to send " + std::to_string(size) + " bytes!", code);
    }
}

int Socket::receive(IPAddress& sender, void* buffer, int size)
{
    QUARN_ASSERT(buffer);
    QUARN_ASSERT(m_handle >= 0);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // MSG_TRUNC answers the datagram's real length, so a datagram larger than
    // the buffer is recognised rather than read cut short.
    const ssize_t received = ::recvfrom(m_handle, buffer, static_cast<std::size_t>(size), MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&from), &length);
    if (received < 0) {
        const int code = socketErrorCode(errno);
        if (code == 10035 || code == 10054 || code == EINTR)
            return 0;
        QUARN_THROW(SocketException, "recvfrom failed", code);
    }
    if (received >= size)
        QUARN_THROW(quarn::core::Exception, "Buffer size is too small to contain UDP datagram!");
    sender = IPAddress();
    sender.setAddress(ntohl(from.sin_addr.s_addr));
    sender.setPort(ntohs(from.sin_port));
    return static_cast<int>(received);
}

bool Socket::hasWaitingDatagram() const
{
    if (!isOpen())
        return false;
    pollfd waiting{m_handle, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN);
}

} // namespace quarn::io::net
