#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/io/net/peer.h"
#include "quarn/io/net/reliableconnection.h"
#include "quarn/io/net/socket.h"
#include "quarn/io/net/socketexception.h"
#include "tests/support/logcapture.h"

namespace quarn::io::net {
namespace {

// Remembers what arrives; can be told to fail on a payload.
class RecordingPeer : public Peer
{
public:
    std::vector<std::string> received;
    std::string failOn;

protected:
    void handlePacket(const IPAddress&, const Packet& packet) override
    {
        std::string text(reinterpret_cast<const char*>(packet.getData()), static_cast<std::size_t>(packet.getSize()));
        if (text == failOn)
            throw std::runtime_error("handler refused " + text);
        received.push_back(text);
    }
};

// A port nobody uses right now.
unsigned freePort()
{
    Socket probe;
    probe.open(0);
    return probe.getPort();
}

// Listens on a port free right now. Another test process may take a probed
// port before the listen, so a refused port is replaced by a fresh one.
unsigned listenOnFreePort(Peer& peer)
{
    for (int attempt = 0;; ++attempt) {
        const unsigned port = freePort();
        try {
            peer.listen(port);
            return port;
        } catch (const quarn::io::net::SocketException&) {
            if (attempt == 20)
                throw;
        }
    }
}

Connection& onlyConnection(Peer& peer)
{
    return *peer.getConnections().begin()->second;
}

void send(Peer& peer, const std::string& text)
{
    onlyConnection(peer).sendPacket(Packet(text.data(), static_cast<int>(text.size())));
}

// Where a client peer's datagrams come from.
IPAddress addressOf(Peer& client)
{
    return onlyConnection(client).getSocket()->getLocalAddress();
}

// A host of the loopback network other than 127.0.0.1, where the client
// peers of these tests are.
IPAddress host(unsigned number)
{
    return IPAddress(127, 0, 0, 2 + number, 0);
}

TEST(PeerTest, ServerHandsEachPacketOnceAndRelaysItToTheOtherClients)
{
    RecordingPeer server;
    unsigned ports[3];
    std::vector<RecordingPeer> clients(3);
    for (int i = 0; i < 3; ++i) {
        ports[i] = listenOnFreePort(server);
        clients[i].connectTo(IPAddress::loopback(ports[i]));
    }
    quarn::test::LogCapture log;
    // Each client says hello so that every server connection has its client.
    for (int i = 0; i < 3; ++i)
        send(clients[i], "hello" + std::to_string(i));
    server.update(0.0, 0.1);
    EXPECT_EQ(server.received.size(), 3u);
    for (RecordingPeer& client : clients)
        client.update(0.0, 0.1);

    server.received.clear();
    for (RecordingPeer& client : clients)
        client.received.clear();
    send(clients[0], "news");
    server.update(0.0, 0.1);
    EXPECT_EQ(server.received, std::vector<std::string>{"news"});
    EXPECT_TRUE(log.contains("Client on port " + std::to_string(addressOf(clients[0]).getPort()) + "\n"));
    for (RecordingPeer& client : clients)
        client.update(0.0, 0.1);
    EXPECT_TRUE(clients[0].received.empty());
    EXPECT_EQ(clients[1].received, std::vector<std::string>{"news"});
    EXPECT_EQ(clients[2].received, std::vector<std::string>{"news"});
}

// A stranger's datagram takes no port: the stranger gets a connection of
// its own, the client that comes next is served all the same, and the port
// keeps listening.
TEST(PeerTest, EachSenderOnAPortHasAConnectionOfItsOwn)
{
    RecordingPeer server;
    const unsigned port = listenOnFreePort(server);
    Socket stranger;
    stranger.open(0);
    // Protocol id 0, a reliability header and one byte: the least a port takes.
    const std::vector<std::uint8_t> least(17, 0);
    stranger.send(IPAddress::loopback(port), least.data(), static_cast<int>(least.size()));
    server.update(0.0, 0.1);

    RecordingPeer client;
    client.connectTo(IPAddress::loopback(port));
    send(client, "hello");
    server.update(0.0, 0.1);
    EXPECT_EQ(server.received, (std::vector<std::string>{std::string(1, '\0'), "hello"}));
    const auto& connections = server.getConnections();
    EXPECT_EQ(connections.size(), 3u) << "the port, the stranger and the client";
    EXPECT_EQ(connections.at(IPAddress(0, 0, 0, 0, port))->getState(), Connection::STATE_LISTENING);
    ASSERT_EQ(connections.count(addressOf(client)), 1u);
    Connection& served = *connections.at(addressOf(client));
    EXPECT_EQ(served.getState(), Connection::STATE_CONNECTED);

    served.sendPacket(Packet("welcome", 7));
    client.update(0.0, 0.1);
    EXPECT_EQ(client.received, std::vector<std::string>{"welcome"});
    EXPECT_EQ(onlyConnection(client).getState(), Connection::STATE_CONNECTED);
}

// When its client times out, the port serves the next one, and the same
// client again when it comes back.
TEST(PeerTest, APortServesNewClientsAfterItsClientTimedOut)
{
    RecordingPeer server;
    server.setConnectionTimeout(1.0);
    const unsigned port = listenOnFreePort(server);
    RecordingPeer first;
    first.connectTo(IPAddress::loopback(port));
    send(first, "one");
    server.update(0.0, 0.1);
    quarn::test::LogCapture log;
    server.update(0.0, 1.1);
    EXPECT_TRUE(log.contains("Client on port " + std::to_string(addressOf(first).getPort()) + " disconnected."));
    EXPECT_EQ(server.getConnections().size(), 1u) << "only the port is left, listening";

    RecordingPeer second;
    second.connectTo(IPAddress::loopback(port));
    send(second, "two");
    send(first, "back");
    server.update(0.0, 0.1);
    EXPECT_EQ(server.received, (std::vector<std::string>{"one", "two", "back"}));
    EXPECT_EQ(server.getConnections().size(), 3u);
}

// Strangers that each say the least a port takes, from sockets of their own,
// spread in turn over `hosts` loopback hosts from host(firstHost) on.
class Strangers
{
public:
    Strangers(int count, int hosts, unsigned firstHost = 0) : m_sockets(static_cast<std::size_t>(count))
    {
        for (std::size_t i = 0; i < m_sockets.size(); ++i)
            m_sockets[i].open(0, host(firstHost + static_cast<unsigned>(i % static_cast<std::size_t>(hosts))));
    }
    void sendTo(unsigned port)
    {
        for (std::size_t i = 0; i < m_sockets.size(); ++i)
            sendFrom(i, port);
    }
    void sendFrom(std::size_t stranger, unsigned port)
    {
        // Protocol id 0, a reliability header and one byte.
        const std::vector<std::uint8_t> least(17, 0);
        m_sockets.at(stranger).send(IPAddress::loopback(port), least.data(), static_cast<int>(least.size()));
    }
    IPAddress address(std::size_t stranger) const { return m_sockets.at(stranger).getLocalAddress(); }

private:
    std::vector<Socket> m_sockets;
};

// Everything the peer's connections sent, relayed packets included.
std::uint32_t sentByConnections(const Peer& peer)
{
    std::uint32_t sent = 0;
    for (const auto& [key, connection] : peer.getConnections())
        sent += static_cast<const ReliableConnection&>(*connection).getSentPackets();
    return sent;
}

// A port serves its number of clients; further senders are refused, with
// one log line, until a client leaves. The number is a setting.
TEST(PeerTest, APortServesABoundedNumberOfClients)
{
    const int defaultLimit = Peer().getMaxClientsPerPort();
    EXPECT_EQ(defaultLimit, Peer::DEFAULT_MAX_CLIENTS_PER_PORT);
    for (const int limit : {defaultLimit, 3}) {
        RecordingPeer server;
        server.setConnectionTimeout(1.0);
        server.setMaxClientsPerPort(limit);
        const unsigned port = listenOnFreePort(server);
        quarn::test::LogCapture log;
        Strangers crowd(limit + 5, limit + 5);
        crowd.sendTo(port);
        server.update(0.0, 0.1);
        crowd.sendTo(port);
        server.update(0.0, 0.1);
        EXPECT_EQ(server.getConnections().size(), static_cast<std::size_t>(limit) + 1) << limit;
        EXPECT_EQ(server.received.size(), 2u * static_cast<std::size_t>(limit)) << limit;
        EXPECT_EQ(log.count("refusing new senders"), 1u) << log.text();

        server.update(0.0, 1.1);
        ASSERT_EQ(server.getConnections().size(), 1u) << "the clients timed out";
        RecordingPeer client;
        client.connectTo(IPAddress::loopback(port));
        send(client, "room again");
        server.update(0.0, 0.1);
        EXPECT_EQ(server.getConnections().count(addressOf(client)), 1u) << limit;
    }
}

// One address holds at most half a port's clients, however many source
// ports it sends from, and cannot take the slots of other hosts' quiet
// clients either; other hosts take the rest. The refusal is logged once,
// and again only after the address had room.
TEST(PeerTest, OneAddressHoldsAtMostHalfAPortsClients)
{
    const struct
    {
        int limit;
        int share;
    } cases[] = {{32, 16}, {5, 2}, {2, 1}, {1, 1}};
    for (const auto& c : cases) {
        RecordingPeer server;
        server.setConnectionTimeout(1.0);
        server.setMaxClientsPerPort(c.limit);
        EXPECT_EQ(server.getMaxClientsPerAddress(), c.share) << c.limit;
        const unsigned port = listenOnFreePort(server);
        quarn::test::LogCapture log;
        Strangers busy(c.limit + 2, 1);
        Strangers others(c.limit, c.limit, 1);
        auto busyClients = [&] {
            const auto& connections = server.getConnections();
            return std::count_if(connections.begin(), connections.end(), [](const auto& entry) {
                return entry.first.getAddress() == host(0).getAddress();
            });
        };
        for (int round = 0; round < 2; ++round) {
            busy.sendTo(port);
            others.sendTo(port);
            server.update(0.0, 0.1);
        }
        EXPECT_EQ(busyClients(), c.share) << c.limit;
        EXPECT_EQ(server.getConnections().size(), static_cast<std::size_t>(c.limit) + 1) << c.limit;
        // The other hosts' clients are quiet now and do not answer.
        busy.sendTo(port);
        server.update(0.0, 0.1);
        EXPECT_EQ(busyClients(), c.share) << c.limit;
        EXPECT_EQ(server.getConnections().size(), static_cast<std::size_t>(c.limit) + 1) << c.limit;
        EXPECT_EQ(log.count("refusing more senders from that address"), 1u) << log.text();

        server.update(0.0, 1.1);
        ASSERT_EQ(server.getConnections().size(), 1u) << "the clients timed out";
        busy.sendTo(port);
        server.update(0.0, 0.1);
        EXPECT_EQ(busyClients(), c.share) << c.limit;
        EXPECT_EQ(log.count("refusing more senders from that address"), 2u) << log.text();
    }
}

// Hosts that fill a port and keep sending from fresh source ports take each
// other's idle slots, so an address drops below its share and climbs back
// in every update: while the port stays full, the refusal is said once, not
// at every climb.
TEST(PeerTest, HostsTakingTurnsAtTheirShareOfAFullPortAreLoggedOnce)
{
    RecordingPeer server;
    server.setMaxClientsPerPort(4);
    const unsigned port = listenOnFreePort(server);
    constexpr int hosts = 3;
    constexpr int updates = 10;
    constexpr int perUpdate = 2; // from each host
    Strangers all(hosts * updates * perUpdate, hosts);
    quarn::test::LogCapture log;
    std::size_t next = 0;
    for (int i = 0; i < updates; ++i) {
        for (int j = 0; j < hosts * perUpdate; ++j)
            all.sendFrom(next++, port);
        server.update(i * 0.1, 0.1);
        ASSERT_EQ(server.getConnections().size(), 5u) << "the port stays full";
    }
    EXPECT_EQ(log.count("refusing more senders from that address"), 1u) << log.text();
}

// Two hosts hold every slot of a port from many source ports, each saying
// the least a port takes just often enough not to time out. A client that
// comes later is served all the same, and keeps its slot while the holders
// go on.
TEST(PeerTest, HostsWithManyQuietPortsCannotKeepAClientOut)
{
    constexpr double step = 0.25;
    constexpr int cycle = 116; // updates between two words of one holder: 29 s
    constexpr int sent = 48;   // the client's packets, four a second
    RecordingPeer server;
    const unsigned port = listenOnFreePort(server);
    const int holders = server.getMaxClientsPerPort();
    Strangers hosts(holders, 2);
    RecordingPeer client;
    int tick = 0;
    auto update = [&] {
        for (int i = 0; i < holders; ++i)
            if (tick % cycle == i * cycle / holders)
                hosts.sendFrom(static_cast<std::size_t>(i), port);
        server.update(tick * step, step);
        client.update(tick * step, step);
        ++tick;
    };
    while (tick < 2 * cycle)
        update();
    ASSERT_EQ(server.getConnections().size(), static_cast<std::size_t>(holders) + 1) << "the port is full";

    client.connectTo(IPAddress::loopback(port));
    for (int i = 0; i < sent; ++i) {
        send(client, "real" + std::to_string(i));
        update();
    }
    const auto real = std::count_if(server.received.begin(), server.received.end(),
                                    [](const std::string& text) { return text.rfind("real", 0) == 0; });
    EXPECT_EQ(real, sent);
    EXPECT_EQ(server.getConnections().size(), static_cast<std::size_t>(holders) + 1) << "still bounded";
}

// A full port gives a newcomer the slot of its longest-idle client among
// those that do not answer what the port sends them; a client that answers
// keeps its slot however quiet it is, and so does one that spoke in the
// same update. With no such slot the newcomer is refused.
TEST(PeerTest, AFullPortGivesTheSlotOfItsLongestIdleSilentClient)
{
    RecordingPeer server;
    server.setMaxClientsPerPort(3);
    const unsigned port = listenOnFreePort(server);
    RecordingPeer answering;
    answering.connectTo(IPAddress::loopback(port));
    Strangers silent(4, 4);
    auto slotOf = [&](std::size_t stranger) { return server.getConnections().count(silent.address(stranger)) == 1; };

    send(answering, "hello");
    server.update(0.0, 0.1);
    // The answering client acknowledges more than one fixed header could.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20; ++i)
            silent.sendFrom(0, port);
        server.update(0.0, 0.1);
        answering.update(0.0, 0.1);
        send(answering, "heard you");
        server.update(0.0, 0.1);
    }
    silent.sendFrom(1, port);
    server.update(0.0, 0.1);
    silent.sendFrom(0, port);
    server.update(0.0, 0.1);
    // A fixed header of zeros acknowledges the port's first packet to it.
    silent.sendFrom(1, port);
    server.update(0.0, 0.1);
    server.update(0.0, 0.3);
    silent.sendFrom(0, port);
    server.update(0.0, 0.3);
    ASSERT_EQ(server.getConnections().size(), 4u) << "the port is full";

    quarn::test::LogCapture log;
    silent.sendFrom(2, port);
    server.update(0.0, 0.1);
    EXPECT_TRUE(slotOf(2));
    EXPECT_FALSE(slotOf(1)) << "the longest-idle client that does not answer";
    EXPECT_TRUE(slotOf(0));
    EXPECT_EQ(server.getConnections().count(addressOf(answering)), 1u) << "idle longest, but it answers";

    const std::size_t heard = server.received.size();
    for (std::size_t i : {0, 2, 3})
        silent.sendFrom(i, port);
    server.update(0.0, 0.1);
    EXPECT_FALSE(slotOf(3)) << "every silent client spoke in this update";
    EXPECT_EQ(server.getConnections().size(), 4u);
    EXPECT_EQ(server.received.size(), heard + 2);
    EXPECT_EQ(log.count("refusing new senders"), 1u) << log.text();
    EXPECT_EQ(log.count("take the slots of idle clients"), 1u) << log.text();
    EXPECT_FALSE(log.contains("Client on port")) << "newcomers on a full port are not logged one by one";
}

// One host whose many ports each say their least in every update: no slot
// it holds is ever idle, so it holds only its share of the port, and a
// client that comes later must still be served.
TEST(PeerTest, OneHostWithManyBusyPortsCannotKeepAClientOut)
{
    constexpr double step = 0.25;
    constexpr int sent = 48;
    RecordingPeer server;
    const unsigned port = listenOnFreePort(server);
    Strangers busy(server.getMaxClientsPerPort(), 1);
    busy.sendTo(port);
    server.update(0.0, step);
    EXPECT_EQ(server.getConnections().size(), static_cast<std::size_t>(server.getMaxClientsPerAddress()) + 1)
        << "the host holds its share";

    RecordingPeer client;
    client.connectTo(IPAddress::loopback(port));
    for (int i = 1; i <= sent; ++i) {
        // 32 datagrams of 17 bytes in a quarter second, sent before the
        // client's own: a few kilobytes a second.
        busy.sendTo(port);
        send(client, "real" + std::to_string(i));
        server.update(i * step, step);
        client.update(i * step, step);
    }
    const auto real = std::count_if(server.received.begin(), server.received.end(),
                                    [](const std::string& text) { return text.rfind("real", 0) == 0; });
    EXPECT_EQ(real, sent);
}

// A client that acknowledges what it can keeps its slot when its port
// sends it more than one header acknowledges: another client's burst,
// relayed to it, must not turn it into one that does not answer.
TEST(PeerTest, AClientThatAnswersKeepsItsSlotThroughABurstOfRelays)
{
    constexpr double step = 0.1;
    RecordingPeer server;
    server.setMaxClientsPerPort(2);
    const unsigned port = listenOnFreePort(server);
    RecordingPeer answering;
    answering.connectTo(IPAddress::loopback(port));
    Strangers others(2, 2); // a busy client, then a newcomer
    double time = 0.0;
    // Each update the busy client's packets are relayed to the answering
    // client, which reads them and answers with one packet of its own.
    auto round = [&](int burst) {
        for (int i = 0; i < burst; ++i)
            others.sendFrom(0, port);
        server.update(time, step);
        answering.update(time, step);
        send(answering, "heard you");
        time += step;
    };
    auto newcomerCanTakeItsSlot = [&] {
        // The port reads the answer of the last round; in the next update
        // the busy client speaks, the answering one is quiet, and a
        // newcomer asks for a slot.
        server.update(time, step);
        others.sendFrom(0, port);
        others.sendFrom(1, port);
        server.update(time + step, step);
        time += 2 * step;
        return server.getConnections().count(addressOf(answering)) == 0;
    };
    for (int i = 0; i < 40; ++i)
        round(1);
    const auto& served = static_cast<const ReliableConnection&>(*server.getConnections().at(addressOf(answering)));
    ASSERT_GT(served.getAckedPackets(), 33u);
    ASSERT_EQ(served.getLostPackets(), 0u);
    EXPECT_FALSE(newcomerCanTakeItsSlot()) << "it answers";

    for (int i = 0; i < 20; ++i)
        round(120);
    ASSERT_EQ(server.getConnections().count(addressOf(answering)), 1u);
    EXPECT_FALSE(newcomerCanTakeItsSlot()) << "it answered every header it sent";
}

// A script can neither shut every client out with 0 nor lift the bound
// with a huge number.
TEST(PeerTest, TheClientsOfAPortStayInASaneRange)
{
    const struct
    {
        int set;
        int kept;
    } cases[] = {{7, 7}, {1, 1}, {0, 1}, {-4, 1}, {Peer::MAX_CLIENTS_PER_PORT, Peer::MAX_CLIENTS_PER_PORT},
                 {Peer::MAX_CLIENTS_PER_PORT + 1, Peer::MAX_CLIENTS_PER_PORT}, {1 << 30, Peer::MAX_CLIENTS_PER_PORT}};
    for (const auto& c : cases) {
        Peer peer;
        peer.setMaxClientsPerPort(c.set);
        EXPECT_EQ(peer.getMaxClientsPerPort(), c.kept) << c.set;
    }
    RecordingPeer server;
    server.setMaxClientsPerPort(0);
    const unsigned port = listenOnFreePort(server);
    RecordingPeer client;
    client.connectTo(IPAddress::loopback(port));
    send(client, "let me in");
    server.update(0.0, 0.1);
    EXPECT_EQ(server.received, std::vector<std::string>{"let me in"});
}

// Each relayed packet goes to every other connection: an update's relaying
// stops at its budget, and a flood that keeps hitting it is logged once.
TEST(PeerTest, AnUpdateRelaysABoundedNumberOfSends)
{
    constexpr int clients = 100; // their first packets alone want 5,050 sends
    RecordingPeer server;
    server.setMaxClientsPerPort(clients);
    const unsigned port = listenOnFreePort(server);
    Strangers crowd(clients, clients);
    quarn::test::LogCapture log;
    for (int round = 0; round < 2; ++round) {
        const std::uint32_t before = sentByConnections(server);
        crowd.sendTo(port);
        server.update(0.0, 0.1);
        EXPECT_EQ(server.received.size(), static_cast<std::size_t>(clients) * (round + 1)) << "all handled";
        EXPECT_EQ(sentByConnections(server) - before, static_cast<std::uint32_t>(Peer::MAX_RELAYS)) << round;
    }
    EXPECT_EQ(log.count("sends in one update"), 1u) << log.text();
}

// Sockets are bound to loopback unless the peer is given another local
// address; bound to every interface, the peers still talk over loopback.
TEST(PeerTest, TheLocalAddressChoosesWhereSocketsAreBound)
{
    RecordingPeer server;
    EXPECT_EQ(server.getLocalAddress(), IPAddress::loopback());
    const unsigned port = listenOnFreePort(server);
    EXPECT_EQ(onlyConnection(server).getSocket()->getLocalAddress(), IPAddress::loopback(port));

    const IPAddress everyInterface;
    RecordingPeer anyServer;
    RecordingPeer anyClient;
    anyServer.setLocalAddress(everyInterface);
    anyClient.setLocalAddress(everyInterface);
    const unsigned anyPort = listenOnFreePort(anyServer);
    EXPECT_EQ(onlyConnection(anyServer).getSocket()->getLocalAddress(), IPAddress(0, 0, 0, 0, anyPort));
    anyClient.connectTo(IPAddress::loopback(anyPort));
    EXPECT_EQ(onlyConnection(anyClient).getSocket()->getLocalAddress().getAddress(), 0u);
    send(anyClient, "far");
    anyServer.update(0.0, 0.1);
    EXPECT_EQ(anyServer.received, std::vector<std::string>{"far"});
}

TEST(PeerTest, ListeningOrConnectingTwiceIsRefused)
{
    Peer peer;
    const unsigned port = listenOnFreePort(peer);
    try {
        peer.listen(port);
        FAIL() << "listened twice";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Peer already listen to port.");
    }
    peer.connectTo(IPAddress::loopback(port));
    try {
        peer.connectTo(IPAddress::loopback(port));
        FAIL() << "connected twice";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Peer already connected to host.");
    }
}

TEST(PeerTest, AnUnansweredClientFailsAndIsRemoved)
{
    Peer client;
    const IPAddress nobody = IPAddress::loopback(freePort());
    client.setConnectionTimeout(1.0);
    client.connectTo(nobody);
    quarn::test::LogCapture log;
    client.update(0.0, 0.1);
    send(client, "anyone?");
    client.update(0.0, 0.5);
    EXPECT_EQ(client.getConnections().size(), 1u);
    client.update(0.0, 0.6);
    EXPECT_TRUE(client.getConnections().empty());
    EXPECT_TRUE(log.contains("Connecting " + nobody.toString() + " failed. Remove Connection."));
}

// The descriptors this process has open.
std::size_t openDescriptors()
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// A connection the peer removes, failed or disconnected, takes its socket
// with it; the peer keeps only what its live connections use.
TEST(PeerTest, ARemovedConnectionClosesItsSocket)
{
    constexpr int attempts = 20;
    for (const bool established : {false, true}) {
        Peer server;
        const unsigned port = established ? listenOnFreePort(server) : freePort();
        Peer client;
        client.setConnectionTimeout(1.0);
        const std::size_t before = openDescriptors();
        for (int i = 0; i < attempts; ++i) {
            client.connectTo(IPAddress::loopback(port));
            // A reply from the port: protocol id 0, a reliability header and one byte.
            if (established)
                onlyConnection(server).getSocket()->send(addressOf(client), "\0\0\0\0....________x", 17);
            client.update(0.0, 0.1);
            ASSERT_EQ(onlyConnection(client).getState(),
                      established ? Connection::STATE_CONNECTED : Connection::STATE_CONNECTING);
            client.update(0.0, 1.1);
            ASSERT_TRUE(client.getConnections().empty()) << established;
        }
        EXPECT_EQ(openDescriptors(), before) << (established ? "disconnected" : "failed");
    }
}

// Junk on the wire and a failing handler cost one packet each, never the peer.
TEST(PeerTest, JunkAndFailingHandlersLeaveThePeersWorking)
{
    RecordingPeer server;
    RecordingPeer client;
    const unsigned port = listenOnFreePort(server);
    client.connectTo(IPAddress::loopback(port));
    server.failOn = "poison";

    Socket junk;
    junk.open(0);
    const std::vector<std::vector<std::uint8_t>> datagrams = {
        {}, {0}, {0, 0, 0, 0}, {0, 0, 0, 0, 1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
        std::vector<std::uint8_t>(Peer::MAX_PACKET + 100, 0)};
    for (const auto& bytes : datagrams)
        junk.send(IPAddress::loopback(port), bytes.empty() ? reinterpret_cast<const std::uint8_t*>("") : bytes.data(),
                  static_cast<int>(bytes.size()));
    send(client, "poison");
    send(client, "fine");
    quarn::test::LogCapture log;
    EXPECT_NO_THROW(server.update(0.0, 0.1));
    EXPECT_EQ(server.received, std::vector<std::string>{"fine"});
    EXPECT_TRUE(log.contains("handler refused poison")) << log.text();
}

} // namespace
} // namespace quarn::io::net
