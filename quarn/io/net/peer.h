#pragma once

#include <algorithm>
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
// senders costs no more than a full port. A full port gives a newcomer the
// slot of a client that does not answer, so that senders which only keep
// their slots alive cannot hold a port against clients; and one sending
// address holds at most half a port's slots, so that a host with many
// source ports cannot fill a port with slots it keeps busy.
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
    // refused until one of them leaves or gives way.
    static constexpr int DEFAULT_MAX_CLIENTS_PER_PORT = 32;
    // The most a port may be set to serve: every packet from a client is
    // relayed to all the others, so the bound keeps a full port's cost sane.
    static constexpr int MAX_CLIENTS_PER_PORT = 256;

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
    // Kept between 1 and MAX_CLIENTS_PER_PORT: 0 would refuse every client,
    // and a huge number would lift the bound.
    void setMaxClientsPerPort(int count);
    // The clients of one port that may come from one address: half the
    // port's bound, at least 1.
    int getMaxClientsPerAddress() const { return std::max(1, m_maxClientsPerPort / 2); }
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
    bool hasRoomFor(const Connection& listening, const IPAddress& sender);
    bool giveWay(IPAddress client, unsigned port);
    void relay(const Connection& from, const Packet& packet);

    std::map<IPAddress, ConnectionRefPtr> m_connections;
    std::map<IPAddress, int> m_lastStates;
    std::map<unsigned, SocketRefPtr> m_sockets;
    double m_connectionTimeout = 30.0;
    std::uint32_t m_protocolId = 0;
    IPAddress m_localAddress = IPAddress::loopback();
    int m_maxClientsPerPort = DEFAULT_MAX_CLIENTS_PER_PORT;
    // Ports that refused a sender, or gave a newcomer the slot of a client,
    // since they last had room: each is logged once.
    std::set<unsigned> m_fullPorts;
    std::set<unsigned> m_givingPorts;
    // Ports that refused a sender for its address holding its share, with
    // that address: logged once, until the address has room again.
    std::map<unsigned, IPAddress> m_crowdedPorts;
    // Sends left for relaying in this update; whether running out was logged.
    int m_relaysLeft = MAX_RELAYS;
    bool m_relaysCut = false;
    std::vector<std::uint8_t> m_buffer;
};
using PeerRefPtr = quarn::core::RefPtr<Peer>;

} // namespace quarn::io::net
