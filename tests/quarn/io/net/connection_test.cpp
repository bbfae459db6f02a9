/*
 * Checks IP addresses, UDP sockets and connections, with both ends in one process talking over
 * loopback. Sockets are opened on port 0, so the system picks a free port, and the tests read it
 * back to reach the other end. Each step runs in a single thread: one side sends, the datagram
 * waits in the receiving socket, and the other side then fetches it. Time reaches a connection
 * only as numbers given to update, so time-outs are tested without waiting.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/io/net/connection.h"
#include "quarn/io/net/ipaddress.h"
#include "quarn/io/net/socket.h"

namespace quarn::io::net {
namespace {

struct AddressCase
{
    const char* text;
    std::uint32_t address;
    std::uint32_t port;
};

TEST(IPAddressTest, ReadsAndWritesItsTextForm)
{
    const AddressCase cases[] = {
        {"127.0.0.1:1234", (127u << 24) + 1, 1234},
        {"0.0.0.0:0", 0, 0},
        {"255.255.255.255:65535", 0xFFFFFFFFu, 65535},
        {"10.20.30.40:80", (10u << 24) | (20u << 16) | (30u << 8) | 40u, 80},
    };
    for (const AddressCase& entry : cases) {
        const IPAddress address(entry.text);
        EXPECT_EQ(address.getAddress(), entry.address) << entry.text;
        EXPECT_EQ(address.getPort(), entry.port) << entry.text;
        EXPECT_EQ(address.toString(), entry.text);
    }
    EXPECT_EQ(IPAddress(192, 168, 0, 1, 7).toString(), "192.168.0.1:7");
    // The address decides before the port: the left side is smaller although its port 9 is greater
    // than 1. The next line has equal addresses, so there the ports decide.
    EXPECT_TRUE(IPAddress(1, 2, 3, 4, 9) < IPAddress(1, 2, 3, 5, 1));
    EXPECT_TRUE(IPAddress(1, 2, 3, 4, 1) < IPAddress(1, 2, 3, 4, 2));
    EXPECT_TRUE(IPAddress(128, 0, 0, 0, 0) < IPAddress(255, 0, 0, 0, 0)) << "compared unsigned";
}

// Each piece is read as far as it is a number, as every number of an
// attribute is; one that is none counts as 0.
TEST(IPAddressTest, PiecesAreReadAsFarAsTheyAreNumbers)
{
    // The x has no digits and counts as 0, the letter O ends the port after 8, and the leading
    // dots add no parts.
    const std::pair<const char*, const char*> cases[] = {
        {"1.2.3.x:80", "1.2.3.0:80"}, {"1.2.3.4:8O", "1.2.3.4:8"}, {"..1.2.3.4:5", "1.2.3.4:5"}};
    for (const auto& [text, read] : cases)
        EXPECT_EQ(IPAddress(std::string(text)).toString(), read) << text;
}

TEST(IPAddressTest, RefusesOtherShapesAndOutOfRangeParts)
{
    // First wrong shapes, with too few parts, no port or two ports, then values above 255 and
    // 65535, then negative ports. In the last one the a alone would read as 0, so it is the port
    // that gets it refused.
    for (const char* text :
         {"localhost:80", "1.2.3:4", "1.2.3.4", "1.2.3.4:5:6", "256.1.1.1:80", "1.2.3.4:65536", "1.2.3.4:-1",
          "a.2.3.4:-5"}) {
        try {
            // The braces are needed: with parentheses this line would declare a function named
            // address instead of an object.
            IPAddress address{std::string(text)};
            ADD_FAILURE() << text << " was accepted as " << address;
        } catch (const quarn::core::Exception& e) {
            EXPECT_EQ(e.getMessage(),
                      "Unrecognized address format'" + std::string(text) + "'. Must be like 127.0.0.1:1234 ");
        }
    }
}

// A socket of the test's own that speaks raw datagrams.
class RawSender
{
public:
    // The bytes given to send go out as they are, with no protocol id added, so a test can form
    // datagrams that a Connection would not send.
    RawSender() { m_socket.open(0); }
    void send(unsigned port, const std::vector<std::uint8_t>& bytes)
    {
        m_socket.send(IPAddress::loopback(port), bytes.data(), static_cast<int>(bytes.size()));
    }
    unsigned port() const { return m_socket.getPort(); }

private:
    Socket m_socket;
};

// The id goes in front, highest byte first: 0x12345678 becomes 12 34 56 78. An empty payload
// leaves a datagram of just these 4 bytes.
std::vector<std::uint8_t> datagram(std::uint32_t protocol, const std::string& payload)
{
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(protocol >> 24), static_cast<std::uint8_t>(protocol >> 16),
                                       static_cast<std::uint8_t>(protocol >> 8), static_cast<std::uint8_t>(protocol)};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// Takes the length from the packet, so the data needs no terminating zero.
std::string text(const Packet& packet)
{
    return std::string(reinterpret_cast<const char*>(packet.getData()), static_cast<std::size_t>(packet.getSize()));
}

// A datagram that fills the buffer may have been cut short: it is refused,
// and taken off the socket so that the ones behind it can be read.
TEST(SocketTest, RefusesADatagramThatFillsTheBuffer)
{
    Socket receiver;
    receiver.open(0);
    RawSender sender;
    std::vector<std::uint8_t> buffer(8);
    IPAddress from;
    // A read into 8 bytes yields 8 for both sizes, so a whole datagram of 8 cannot be told from a
    // cut one of 9. Both are refused, and 7 is the most this buffer accepts.
    for (std::size_t size : {9u, 8u}) {
        sender.send(receiver.getPort(), std::vector<std::uint8_t>(size, 1));
        try {
            receiver.receive(from, buffer.data(), 8);
            ADD_FAILURE() << "a datagram of " << size << " bytes was taken";
        } catch (const quarn::core::Exception& e) {
            EXPECT_EQ(e.getMessage(), "Buffer size is too small to contain UDP datagram!");
        }
    }
    // The fill value 2 tells these bytes from the 1s of the refused datagrams.
    sender.send(receiver.getPort(), std::vector<std::uint8_t>(7, 2));
    EXPECT_EQ(receiver.receive(from, buffer.data(), 8), 7);
    EXPECT_EQ(buffer[6], 2);
    EXPECT_EQ(from, IPAddress::loopback(sender.port()));
    // Receiving does not block: an empty socket gives 0 at once.
    EXPECT_EQ(receiver.receive(from, buffer.data(), 8), 0) << "nothing waits";
}

TEST(SocketTest, IsBoundToLoopbackAndClosesCleanly)
{
    Socket socket;
    EXPECT_FALSE(socket.isOpen());
    socket.open(0);
    EXPECT_TRUE(socket.isOpen());
    // The port the system chose, not the 0 that was asked for; 0 is reported again after closing.
    EXPECT_NE(socket.getPort(), 0u);
    socket.close();
    EXPECT_FALSE(socket.isOpen());
    EXPECT_EQ(socket.getPort(), 0u);
}

class ConnectionTest : public ::testing::Test
{
protected:
    // The server starts first because the client needs its port. Connecting sends nothing the
    // server would receive, so it stays in the listening state until the client's first packet.
    void SetUp() override
    {
        server.start(0u);
        server.listen();
        client.start(0u);
        client.connect(IPAddress::loopback(server.getSocket()->getPort()));
    }

    // Returns the payload size, or 0 if nothing was accepted. The sender's address is dropped
    // here; tests that need it ask getRemote.
    int receive(Connection& connection, Packet& packet)
    {
        IPAddress from;
        return connection.receivePacket(from, packet, 1024);
    }

    Connection server;
    Connection client;
};

TEST_F(ConnectionTest, ClientAndServerConnectAndExchange)
{
    EXPECT_EQ(server.getState(), Connection::STATE_LISTENING);
    EXPECT_EQ(client.getState(), Connection::STATE_CONNECTING);
    // This packet makes the server adopt its sender. The client is still connecting at that point
    // and counts as connected only once the reply below has arrived.
    client.sendPacket(Packet("hello", 5));
    Packet packet;
    ASSERT_EQ(receive(server, packet), 5);
    EXPECT_EQ(text(packet), "hello");
    EXPECT_EQ(server.getState(), Connection::STATE_CONNECTED);
    EXPECT_EQ(server.getRemote(), IPAddress::loopback(client.getSocket()->getPort()));

    server.sendPacket(Packet("back", 4));
    ASSERT_EQ(receive(client, packet), 4);
    EXPECT_EQ(text(packet), "back");
    EXPECT_EQ(client.getState(), Connection::STATE_CONNECTED);
}

TEST_F(ConnectionTest, EmptyForeignAndStrangeDatagramsAreDropped)
{
    const unsigned port = server.getSocket()->getPort();
    RawSender stranger;
    Packet packet;
    // One datagram holds only the id, one has a foreign id, and one is shorter than an id. Three
    // receives follow, so all are off the socket before the client sends.
    stranger.send(port, datagram(Connection::DEFAULT_PROTOCOL_ID, ""));
    stranger.send(port, datagram(0x12345678, "foreign"));
    stranger.send(port, {1, 2});
    EXPECT_EQ(receive(server, packet), 0);
    EXPECT_EQ(receive(server, packet), 0);
    EXPECT_EQ(receive(server, packet), 0);
    EXPECT_EQ(server.getState(), Connection::STATE_LISTENING) << "nothing was adopted";

    client.sendPacket(Packet("first", 5));
    ASSERT_EQ(receive(server, packet), 5);
    // It carries the right protocol id, so its sender's address is all that sets it apart from the
    // client's packets.
    stranger.send(port, datagram(Connection::DEFAULT_PROTOCOL_ID, "intruder"));
    EXPECT_EQ(receive(server, packet), 0) << "only the adopted client is heard";
    client.sendPacket(Packet("again", 5));
    EXPECT_EQ(receive(server, packet), 5);
}

TEST_F(ConnectionTest, TimeOutsFailAClientAndDisconnectAServer)
{
    // The second argument is the time that passed, and it adds up over calls. The server below
    // survives 29 and gives up at 29 + 2 = 31, so the limit lies between the two.
    client.update(0.0, 31.0);
    EXPECT_EQ(client.getState(), Connection::STATE_FAILED);
    // The failed client has forgotten its server and must call connect again before it can send,
    // as it does further down.
    EXPECT_FALSE(client.getRemote().isSet());

    // A fresh client is needed because the first has failed. The server has heard nobody yet, so
    // its clock cannot have run out on a client.
    Connection other;
    other.start(0u);
    other.connect(IPAddress::loopback(server.getSocket()->getPort()));
    other.sendPacket(Packet("x", 1));
    Packet packet;
    ASSERT_EQ(receive(server, packet), 1);
    server.update(0.0, 29.0);
    EXPECT_EQ(server.getState(), Connection::STATE_CONNECTED);
    server.update(0.0, 2.0);
    EXPECT_EQ(server.getState(), Connection::STATE_IDLE);
    // A server whose client timed out adopts the next sender.
    client.connect(IPAddress::loopback(server.getSocket()->getPort()));
    // The server is idle now, yet it takes this packet without another call of listen.
    client.sendPacket(Packet("yz", 2));
    EXPECT_EQ(receive(server, packet), 2);
    EXPECT_EQ(server.getState(), Connection::STATE_CONNECTED);
    EXPECT_EQ(server.getRemote(), IPAddress::loopback(client.getSocket()->getPort()));
}

TEST(ConnectionSendTest, AClientWithoutServerAddressRefusesToSend)
{
    Connection client;
    client.start(0u);
    // An unset address is accepted here; the refusal comes only when a packet is to be sent.
    client.connect(IPAddress());
    try {
        client.sendPacket(Packet("x", 1));
        FAIL() << "sent without a server address";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "No server IP address!");
    }
    // The same situation on the server side, where having nobody to send to is normal until a
    // client speaks.
    Connection server;
    server.start(0u);
    server.listen();
    EXPECT_NO_THROW(server.sendPacket(Packet("x", 1))) << "a server without a client drops the packet";
}

} // namespace
} // namespace quarn::io::net
