// Datagrams from many senders into a listening peer, as strangers on the
// network would send them: several hosts, several source ports each, and the
// host the peer itself connected to. Between datagrams the peer is updated
// with time steps long enough for its clients to time out. Whatever arrives,
// the peer must not throw out of its update, must keep each port within its
// bound of clients and each sending address within its share of them, and
// must hand on no more packets than arrived.
//
// An input is: one byte choosing the port's bound (1 to 4 clients), then
// records of a control byte and a length byte followed by that many bytes of
// datagram (255: the rest of the input). The control byte's low three bits choose the sender (7 is the
// host the peer connected to), bit 3 asks for an update after the datagram,
// and its high four bits give that update's time step in quarter seconds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/io/net/connection.h"
#include "quarn/io/net/peer.h"
#include "quarn/io/net/socket.h"

namespace {

const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

using namespace quarn::io::net;

constexpr int STRANGERS = 7;
constexpr double TIMEOUT = 2.0;

class CountingPeer : public Peer
{
public:
    int handled = 0;

protected:
    void handlePacket(const IPAddress&, const Packet&) override { ++handled; }
};

// The senders live across inputs; each input gets a peer of its own, so an
// input replays the same way alone or in a run.
struct Senders
{
    std::vector<std::unique_ptr<Socket>> strangers;
    Socket connectedHost;

    Senders()
    {
        quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
        // Three hosts of the loopback network, with several ports each:
        // enough for a port of four to fill while no host passes its share.
        for (int i = 0; i < STRANGERS; ++i) {
            strangers.push_back(std::make_unique<Socket>());
            strangers.back()->open(0, IPAddress(127, 0, 0, i < 3 ? 1 : i < 5 ? 2 : 3, 0));
        }
        connectedHost.open(0);
    }

    // Takes away what the peer sent or relayed to them.
    void drain()
    {
        std::vector<std::uint8_t> buffer(Socket::MAX_DATAGRAM + 1);
        auto drainOne = [&](Socket& socket) {
            IPAddress from;
            while (socket.hasWaitingDatagram())
                socket.receive(from, buffer.data(), static_cast<int>(buffer.size()));
        };
        for (auto& socket : strangers)
            drainOne(*socket);
        drainOne(connectedHost);
    }
};

// No port serves more clients than its bound, nor more from one address than
// its share, and the peer holds nothing beyond its port, its clients and the
// one connection it made.
void checkBounds(const Peer& peer, const IPAddress& listening)
{
    const auto& connections = peer.getConnections();
    const auto port = connections.find(listening);
    if (port == connections.end() || port->second->getState() != Connection::STATE_LISTENING)
        std::abort();
    int clients = 0;
    std::map<std::uint32_t, int> fromAddress;
    for (const auto& [key, connection] : connections)
        if (key.isSet() && connection->getMode() == Connection::MODE_SERVER) {
            if (connection->getSocket() != port->second->getSocket())
                std::abort();
            ++clients;
            if (++fromAddress[key.getAddress()] > peer.getMaxClientsPerAddress())
                std::abort();
        }
    if (clients > peer.getMaxClientsPerPort() || connections.size() > static_cast<std::size_t>(clients) + 2)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Senders senders;
    if (size == 0)
        return 0;
    CountingPeer peer;
    peer.setConnectionTimeout(TIMEOUT);
    peer.setMaxClientsPerPort(1 + data[0] % 4);
    peer.listen(0);
    const SocketRefPtr port = peer.getConnections().begin()->second->getSocket();
    const IPAddress listening(0, 0, 0, 0, 0);
    const IPAddress target = IPAddress::loopback(port->getPort());
    const IPAddress host = IPAddress::loopback(senders.connectedHost.getPort());
    peer.connectTo(host);

    static const std::uint8_t empty = 0;
    int sent = 0;
    double time = 0.0;
    std::size_t at = 1;
    while (at + 2 <= size) {
        const std::uint8_t control = data[at];
        // A length of 255 takes the rest of the input, so that datagrams
        // too large for a read arrive too.
        const std::size_t rest = size - at - 2;
        const std::size_t length = data[at + 1] == 255 ? rest : std::min<std::size_t>(data[at + 1], rest);
        const std::uint8_t* datagram = length ? data + at + 2 : &empty;
        at += 2 + length;
        const int sender = control & 7;
        if (sender < STRANGERS) {
            senders.strangers[static_cast<std::size_t>(sender)]->send(target, datagram, static_cast<int>(length));
            ++sent;
        } else {
            // To the socket of the connection the peer made, while it lasts.
            auto made = peer.getConnections().find(host);
            if (made != peer.getConnections().end()) {
                senders.connectedHost.send(IPAddress::loopback(made->second->getSocket()->getPort()), datagram,
                                           static_cast<int>(length));
                ++sent;
            }
        }
        if (control & 8) {
            const double step = (control >> 4) * 0.25;
            peer.update(time, step);
            time += step;
            checkBounds(peer, listening);
        }
    }
    peer.update(time, 0.0);
    checkBounds(peer, listening);
    if (peer.handled > sent)
        std::abort();
    senders.drain();
    return 0;
}
