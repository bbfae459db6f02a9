#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/io/net/reliableconnection.h"
#include "quarn/io/net/socket.h"

namespace {

const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

using namespace quarn::io::net;

// A listening reliable connection that every input reaches as one datagram
// on loopback, as a stranger on the network would send it.
struct Wire
{
    ReliableConnection server{0, 30.0};
    Socket sender;
    Wire()
    {
        server.start(0u);
        server.listen();
        sender.open(0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Wire wire;
    static const std::uint8_t empty = 0;
    if (size > Socket::MAX_DATAGRAM)
        size = Socket::MAX_DATAGRAM;
    wire.sender.send(IPAddress::loopback(wire.server.getSocket()->getPort()), size ? data : &empty,
                     static_cast<int>(size));
    Packet packet;
    IPAddress from;
    while (wire.server.hasWaitingDatagram()) {
        try {
            const int received = wire.server.receivePacket(from, packet, 10240);
            if (received < 0 || received >= 10240 || received != packet.getSize())
                std::abort();
        } catch (const quarn::core::Exception& e) {
            // The one refusal a datagram may cause: it fills the buffer.
            if (e.getMessage() != "Buffer size is too small to contain UDP datagram!")
                std::abort();
        }
    }
    wire.server.update(0.0, 0.05);
    // Let a later input be adopted again, so both the listening and the
    // connected paths are searched.
    if (wire.server.getState() == Connection::STATE_CONNECTED && (size & 1))
        wire.server.listen();
    return 0;
}
