#include "quarn/io/net/peer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/io/net/reliableconnection.h"
#include "quarn/io/net/socketexception.h"

namespace quarn::io::net {

namespace {

// The largest datagram one read of the peer's connections takes.
constexpr int MAX_DATAGRAM = Connection::ID_SIZE + ReliableConnection::HEADER_SIZE + Peer::MAX_PACKET;

// The key of a listening connection is 0.0.0.0 with its port.
bool isListening(const IPAddress& key)
{
    return !key.isSet();
}

// The most sequences one header acknowledges: its ack and the 32 before.
constexpr std::uint32_t HEADER_ACKS = 33;

// Whether a client ever answered what its port sends it. A sender that only
// keeps its slot alive repeats one datagram, whose header acknowledges at
// most its HEADER_ACKS sequences, each once. What went unacknowledged does
// not count against a client: one header acknowledges no more than
// HEADER_ACKS sequences, so a client that answers every header it gets
// still loses most of a burst larger than that.
bool answers(const Connection& client)
{
    const auto* reliable = dynamic_cast<const ReliableConnection*>(&client);
    return reliable && reliable->getAckedPackets() > HEADER_ACKS;
}

// A client of a listening port, under its own address.
bool isAccepted(const IPAddress& key, const Connection& connection)
{
    return key.isSet() && connection.getMode() == Connection::MODE_SERVER;
}

} // namespace

Peer::~Peer() = default;

void Peer::listen(unsigned port)
{
    const IPAddress key(0, 0, 0, 0, port);
    if (m_connections.count(key))
        QUARN_THROW(quarn::core::Exception, "Peer already listen to port.");
    // A port that cannot be opened leaves no empty socket entry behind.
    auto found = m_sockets.find(port);
    SocketRefPtr socket = found != m_sockets.end() ? found->second : SocketRefPtr();
    if (!socket) {
        socket = new Socket;
        Socket::initSockets();
        socket->open(port, m_localAddress);
        m_sockets[port] = socket;
    }
    ConnectionRefPtr connection = makeConnection(socket);
    connection->listen();
    m_connections[key] = connection;
}

void Peer::connectTo(const IPAddress& address)
{
    if (m_connections.count(address))
        QUARN_THROW(quarn::core::Exception, "Peer already connected to host.");
    SocketRefPtr socket(new Socket);
    Socket::initSockets();
    socket->open(0, m_localAddress);
    m_sockets[socket->getPort()] = socket;
    ConnectionRefPtr connection = makeConnection(socket);
    connection->connect(address);
    m_connections[address] = connection;
}

ConnectionRefPtr Peer::makeConnection(const SocketRefPtr& socket)
{
    ConnectionRefPtr connection(new ReliableConnection(m_protocolId, m_connectionTimeout));
    connection->start(socket);
    return connection;
}

void Peer::handlePacket(const IPAddress&, const Packet&) {}

// Records the state and logs a change; answers whether the connection ended.
bool Peer::noteState(const IPAddress& key, Connection& connection)
{
    const int state = connection.getState();
    auto last = m_lastStates.find(key);
    if (last == m_lastStates.end()) {
        m_lastStates[key] = state;
        return false;
    }
    if (last->second == state)
        return false;
    last->second = state;
    const bool client = connection.getMode() == Connection::MODE_CLIENT;
    const std::string port = std::to_string(key.getPort());
    switch (state) {
    case Connection::STATE_IDLE:
        QUARN_LOG(LOG_INFO) << "Client on port " << port << " disconnected." << std::endl;
        return true;
    case Connection::STATE_LISTENING:
        QUARN_LOG(LOG_INFO) << "Waiting for connection on port " << port << "." << std::endl;
        return false;
    case Connection::STATE_CONNECTING:
        QUARN_LOG(LOG_INFO) << "Waiting for connection to " << key << "." << std::endl;
        return false;
    case Connection::STATE_FAILED:
        if (client)
            QUARN_LOG(LOG_INFO) << "Connecting " << key << " failed. Remove Connection." << std::endl;
        else
            QUARN_LOG(LOG_INFO) << "Error listen to Port " << port << " failed. Remove Connection." << std::endl;
        return true;
    default:
        if (client)
            QUARN_LOG(LOG_INFO) << "Connection to " << key << " etablished." << std::endl;
        else
            QUARN_LOG(LOG_INFO) << "Client on port " << port << std::endl;
        return false;
    }
}

void Peer::update(double time, double deltaTime)
{
    std::vector<IPAddress> ended;
    for (auto& [key, connection] : m_connections) {
        connection->update(time, deltaTime);
        if (noteState(key, *connection))
            ended.push_back(key);
    }
    for (const IPAddress& key : ended)
        remove(key);

    Packet packet;
    // A flood that keeps running the relays out is logged once, not every frame.
    if (m_relaysLeft > 0)
        m_relaysCut = false;
    m_relaysLeft = MAX_RELAYS;
    // Hold the connections: a handler may make or drop some.
    const std::vector<std::pair<IPAddress, ConnectionRefPtr>> connections(m_connections.begin(), m_connections.end());
    for (const auto& [key, connection] : connections)
        // The clients of a port share its socket, which its listening
        // connection reads for them all.
        if (!isAccepted(key, *connection))
            readConnection(key, *connection, packet);
}

// A removed connection takes with it the socket it alone used, so a peer
// that keeps connecting holds no more sockets than live connections.
void Peer::remove(const IPAddress& key)
{
    const ConnectionRefPtr connection = m_connections[key];
    // A port meets many senders; the state of one that left goes with it.
    if (isAccepted(key, *connection))
        m_lastStates.erase(key);
    m_connections.erase(key);
    const SocketRefPtr socket = connection->getSocket();
    const bool shared = std::any_of(m_connections.begin(), m_connections.end(),
                                    [&](const auto& entry) { return entry.second->getSocket() == socket; });
    if (shared)
        return;
    // Held elsewhere, the connection reads and sends nothing from now on.
    connection->stop();
    std::erase_if(m_sockets, [&](const auto& entry) { return entry.second == socket; });
}

// Every waiting datagram is read, dropped ones included, so junk cannot hide
// the packets behind it. One bad packet must not stop the frame either:
// whatever handling or relaying it throws is logged and the next is read.
void Peer::readConnection(const IPAddress& key, Connection& connection, Packet& packet)
{
    for (int read = 0; read < MAX_READS && connection.hasWaitingDatagram(); ++read) {
        IPAddress sender;
        ConnectionRefPtr receiver;
        try {
            if (isListening(key))
                receiver = receiveForClient(connection, sender, packet);
            else if (connection.receivePacket(sender, packet, MAX_PACKET) > 0)
                receiver = &connection;
        } catch (const SocketException& e) {
            QUARN_LOG(LOG_WARNING) << "Reading a connection failed: " << e.what() << std::endl;
            return;
        } catch (const std::exception& e) {
            // A refused datagram (one too large, say) is off the socket
            // already; the ones behind it are still read.
            QUARN_LOG(LOG_WARNING) << "Dropped a datagram: " << e.what() << std::endl;
            continue;
        }
        if (!receiver)
            continue;
        try {
            handlePacket(sender, packet);
            if (receiver->getMode() == Connection::MODE_SERVER)
                relay(*receiver, packet);
        } catch (const std::exception& e) {
            QUARN_LOG(LOG_WARNING) << "Handling a packet from " << sender << " failed: " << e.what() << std::endl;
        }
    }
}

// Reads one datagram off a listening port for the client that sent it;
// answers that client's connection when it took the datagram.
ConnectionRefPtr Peer::receiveForClient(const Connection& listening, IPAddress& sender, Packet& packet)
{
    m_buffer.resize(MAX_DATAGRAM);
    const int size = listening.getSocket()->receive(sender, m_buffer.data(), MAX_DATAGRAM);
    ConnectionRefPtr client = clientFor(listening, sender, m_buffer.data(), size);
    return client && client->acceptDatagram(sender, m_buffer.data(), size, packet) > 0 ? client : nullptr;
}

// The connection of a sender on a listening port: the one it has, or a new
// one when the port would take its datagram. Strangers thus get connections
// of their own, and none can keep a client out.
ConnectionRefPtr Peer::clientFor(const Connection& listening, const IPAddress& sender, const std::uint8_t* datagram,
                                 int size)
{
    auto found = m_connections.find(sender);
    if (found != m_connections.end())
        // The address may be one this peer connected to, on a socket of its own.
        return found->second->getSocket() == listening.getSocket() ? found->second : nullptr;
    if (!listening.isAcceptable(datagram, size) || !hasRoomFor(listening, sender))
        return nullptr;
    ConnectionRefPtr client = makeConnection(listening.getSocket());
    client->listen();
    m_connections[sender] = client;
    // Seen listening, so that the next update logs that it took its client;
    // but not on a port that hands out slots: it said so once, and a flood
    // of newcomers would log a line each.
    const bool giving = m_givingPorts.count(listening.getSocket()->getPort()) > 0;
    m_lastStates[sender] = giving ? Connection::STATE_CONNECTED : Connection::STATE_LISTENING;
    return client;
}

// Whether a listening port takes another client from the sender. An address
// that holds its share of the port's clients is refused, however idle they
// are; it says so once, until that address has room again on a port with
// room. A full port gives the newcomer the slot of its longest-idle client
// that does not answer; with none, it refuses new senders and says so once,
// until it has room again.
// Counting the clients, those of the sender's address and finding that slot
// take one pass over the connections.
bool Peer::hasRoomFor(const Connection& listening, const IPAddress& sender)
{
    const SocketRefPtr& socket = listening.getSocket();
    const unsigned port = socket->getPort();
    const auto crowded = m_crowdedPorts.find(port);
    const bool logged = crowded != m_crowdedPorts.end();
    const std::uint32_t crowdedAddress = logged ? crowded->second.getAddress() : 0;
    int clients = 0;
    int fromSender = 0;
    int fromCrowded = 0;
    auto idlest = m_connections.end();
    for (auto entry = m_connections.begin(); entry != m_connections.end(); ++entry) {
        const Connection& client = *entry->second;
        if (!isAccepted(entry->first, client) || client.getSocket() != socket)
            continue;
        ++clients;
        const std::uint32_t address = entry->first.getAddress();
        fromSender += address == sender.getAddress() ? 1 : 0;
        fromCrowded += logged && address == crowdedAddress ? 1 : 0;
        // One that spoke in this update is not idle; giving its slot away
        // would let newcomers push each other out within one frame.
        if (client.getIdleTime() > 0.0 && !answers(client) &&
            (idlest == m_connections.end() || client.getIdleTime() > idlest->second->getIdleTime()))
            idlest = entry;
    }
    if (clients < m_maxClientsPerPort) {
        m_fullPorts.erase(port);
        m_givingPorts.erase(port);
    }
    const int share = getMaxClientsPerAddress();
    // Not while the port is full: there hosts that take each other's idle
    // slots drop below their share and climb back in every update, and each
    // climb would log again.
    if (logged && fromCrowded < share && clients < m_maxClientsPerPort)
        m_crowdedPorts.erase(crowded);
    if (fromSender >= share) {
        if (m_crowdedPorts.emplace(port, sender).second) {
            const std::string text = sender.toString();
            QUARN_LOG(LOG_WARNING) << "Port " << port << " serves " << fromSender << " clients from "
                                   << text.substr(0, text.rfind(':')) << "; refusing more senders from that address."
                                   << std::endl;
        }
        return false;
    }
    if (clients < m_maxClientsPerPort)
        return true;
    if (idlest != m_connections.end())
        return giveWay(idlest->first, port);
    if (m_fullPorts.insert(port).second)
        QUARN_LOG(LOG_WARNING) << "Port " << port << " serves " << clients << " clients; refusing new senders."
                               << std::endl;
    return false;
}

// Drops a client of a full port to make room for a newcomer.
bool Peer::giveWay(IPAddress client, unsigned port)
{
    if (m_givingPorts.insert(port).second)
        QUARN_LOG(LOG_WARNING) << "Port " << port
                               << " is full; new senders take the slots of idle clients that do not answer."
                               << std::endl;
    QUARN_LOG(LOG_TRACE) << "Port " << port << " gives the slot of " << client << " away." << std::endl;
    remove(client);
    return true;
}

void Peer::setMaxClientsPerPort(int count)
{
    const int kept = std::clamp(count, 1, MAX_CLIENTS_PER_PORT);
    if (kept != count)
        QUARN_LOG(LOG_WARNING) << "A port cannot serve " << count << " clients; it serves " << kept << "." << std::endl;
    m_maxClientsPerPort = kept;
}

void Peer::relay(const Connection& from, const Packet& packet)
{
    for (auto& [key, other] : m_connections) {
        if (other.get() == &from)
            continue;
        if (m_relaysLeft <= 0) {
            if (!m_relaysCut)
                QUARN_LOG(LOG_WARNING) << "Relaying reached " << MAX_RELAYS
                                       << " sends in one update; the rest of its packets are not relayed."
                                       << std::endl;
            m_relaysCut = true;
            return;
        }
        --m_relaysLeft;
        other->sendPacket(packet);
    }
}

} // namespace quarn::io::net
