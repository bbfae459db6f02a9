#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/io/net/connection.h"
#include "quarn/io/net/ipaddress.h"
#include "quarn/io/net/socket.h"

namespace quarn::io::net {

// Many reliable connections: each update reads every waiting packet once,
// hands it to handlePacket and, from a server connection, relays it to all
// other connections. A listening port keeps listening: it serves each new
// sender with a server connection of its own, under the sender's address,
// as the connecting side has one per address. A port serves a bounded number
// of clients, and an update relays a bounded number of packets, so a crowd of
// senders costs no more than a full port.
class Peer : public quarn::core::Updateable, public quarn::core::RefCounted
{
public:
    // The payload limit of one read.
    static constexpr int MAX_PACKET = 10240;
    // The most datagrams one connection reads in one update, so a flood
    // cannot hold up the frame.
    static constexpr int MAX_READS = 1024;
    // The most relayed sends of one update: each relayed packet goes to
    // every other connection, so reads alone do not bound the work.
    static constexpr int MAX_RELAYS = 4096;
    // The clients a port serves unless set otherwise; further senders are
    // refused until one of them leaves.
    static constexpr int DEFAULT_MAX_CLIENTS_PER_PORT = 32;

    Peer() = default;
    ~Peer() override;

    void listen(unsigned port);
    void connectTo(const IPAddress& address);
    void update(double time, double deltaTime) override;

    // The protocol id of the peer's connections; 0 unless set.
    std::uint32_t getProtocolId() const { return m_protocolId; }
    void setProtocolId(std::uint32_t protocolId) { m_protocolId = protocolId; }
    // The local address that listening and connecting bind their sockets
    // to (its port is not used): loopback unless set, so that nothing is
    // reachable from other machines by accident; 0.0.0.0 is every interface.
    const IPAddress& getLocalAddress() const { return m_localAddress; }
    void setLocalAddress(const IPAddress& address) { m_localAddress = address; }
    double getConnectionTimeout() const { return m_connectionTimeout; }
    void setConnectionTimeout(double timeout) { m_connectionTimeout = timeout; }
    int getMaxClientsPerPort() const { return m_maxClientsPerPort; }
    void setMaxClientsPerPort(int count) { m_maxClientsPerPort = count; }
    const std::map<IPAddress, ConnectionRefPtr>& getConnections() const { return m_connections; }

protected:
    virtual void handlePacket(const IPAddress& sender, const Packet& packet);

private:
    ConnectionRefPtr makeConnection(const SocketRefPtr& socket);
    bool noteState(const IPAddress& key, Connection& connection);
    void remove(const IPAddress& key);
    void readConnection(const IPAddress& key, Connection& connection, Packet& packet);
    ConnectionRefPtr receiveForClient(const Connection& listening, IPAddress& sender, Packet& packet);
    ConnectionRefPtr clientFor(const Connection& listening, const IPAddress& sender, const std::uint8_t* datagram,
                               int size);
    bool hasRoomFor(const Connection& listening);
    void relay(const Connection& from, const Packet& packet);

    std::map<IPAddress, ConnectionRefPtr> m_connections;
    std::map<IPAddress, int> m_lastStates;
    std::map<unsigned, SocketRefPtr> m_sockets;
    double m_connectionTimeout = 30.0;
    std::uint32_t m_protocolId = 0;
    IPAddress m_localAddress = IPAddress::loopback();
    int m_maxClientsPerPort = DEFAULT_MAX_CLIENTS_PER_PORT;
    // Ports that refused a sender since they last had room: each is logged once.
    std::set<unsigned> m_fullPorts;
    // Sends left for relaying in this update; whether running out was logged.
    int m_relaysLeft = MAX_RELAYS;
    bool m_relaysCut = false;
    std::vector<std::uint8_t> m_buffer;
};
using PeerRefPtr = quarn::core::RefPtr<Peer>;

} // namespace quarn::io::net
