#include "quarn/io/net/peer.h"

#include <vector>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/io/net/reliableconnection.h"
#include "quarn/io/net/socketexception.h"

namespace quarn::io::net {

Peer::~Peer() = default;

void Peer::listen(unsigned port)
{
    listen(port, IPAddress::loopback());
}

void Peer::listen(unsigned port, const IPAddress& localAddress)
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
        socket->open(port, localAddress);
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
    socket->open(0);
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
        m_connections.erase(key);

    Packet packet;
    // Hold the connections: a handler may make or drop some.
    std::vector<ConnectionRefPtr> connections;
    for (auto& [key, connection] : m_connections)
        connections.push_back(connection);
    for (const ConnectionRefPtr& connection : connections)
        readConnection(*connection, packet);
}

// Every waiting datagram is read, dropped ones included, so junk cannot hide
// the packets behind it. One bad packet must not stop the frame either:
// whatever handling or relaying it throws is logged and the next is read.
void Peer::readConnection(Connection& connection, Packet& packet)
{
    IPAddress sender;
    for (int read = 0; read < MAX_READS && connection.hasWaitingDatagram(); ++read) {
        int size = 0;
        try {
            size = connection.receivePacket(sender, packet, MAX_PACKET);
        } catch (const SocketException& e) {
            QUARN_LOG(LOG_WARNING) << "Reading a connection failed: " << e.what() << std::endl;
            return;
        } catch (const std::exception& e) {
            // A refused datagram (one too large, say) is off the socket
            // already; the ones behind it are still read.
            QUARN_LOG(LOG_WARNING) << "Dropped a datagram: " << e.what() << std::endl;
            continue;
        }
        if (size == 0)
            continue;
        try {
            handlePacket(sender, packet);
            if (connection.getMode() == Connection::MODE_SERVER)
                for (auto& [key, other] : m_connections)
                    if (other.get() != &connection)
                        other->sendPacket(packet);
        } catch (const std::exception& e) {
            QUARN_LOG(LOG_WARNING) << "Handling a packet from " << sender << " failed: " << e.what() << std::endl;
        }
    }
}

} // namespace quarn::io::net
