#pragma once

#include <cstddef>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/io/net/ipaddress.h"

namespace quarn::io::net {

// A non-blocking UDP socket. Bound to the loopback address unless another
// local address is given, so nothing is reachable from outside by accident.
class Socket : public quarn::core::RefCounted
{
public:
    // The largest datagram that can arrive over IPv4.
    static constexpr std::size_t MAX_DATAGRAM = 65507;

    Socket() = default;
    ~Socket() override;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Nothing to start or end on this platform; kept for callers and scripts.
    static void initSockets() {}
    static void shutdownSockets() {}

    // Port 0 lets the system choose; getPort then tells which.
    void open(unsigned port) { open(port, IPAddress::loopback()); }
    void open(unsigned port, const IPAddress& localAddress);
    void close();
    bool isOpen() const { return m_handle >= 0; }
    unsigned getPort() const { return m_local.getPort(); }
    // The address and port bound to; 0.0.0.0:0 while closed.
    const IPAddress& getLocalAddress() const { return m_local; }

    void send(const IPAddress& address, const void* data, int size);
    // One waiting datagram of fewer than size bytes, or 0 when none waits or
    // the other end reset. A datagram that fills the buffer may have been cut
    // short, so it is taken off the socket and refused with an exception.
    int receive(IPAddress& sender, void* buffer, int size);
    // Whether a datagram waits, dropped ones and empty ones included.
    bool hasWaitingDatagram() const;

private:
    int m_handle = -1;
    IPAddress m_local;
};
using SocketRefPtr = quarn::core::RefPtr<Socket>;

} // namespace quarn::io::net
