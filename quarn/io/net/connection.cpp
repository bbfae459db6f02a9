/*
 * Moves one connection through its states: start() attaches a socket, listen() or connect() picks
 * the role, then datagrams and passing time do the rest. Reading runs from receivePacket() to
 * acceptDatagram(), which checks the bytes, settles who the remote is and resets the idle time
 * that update() counts towards the timeout. Without a socket nothing is sent or read. Derived
 * classes hear of changes through hooks that run after the new state is set.
 */
#include "quarn/io/net/connection.h"

#include "quarn/core/assert.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/io/net/bigendian.h"

namespace quarn::io::net {

Connection::Connection(std::uint32_t protocolId, double timeout) : m_protocolId(protocolId), m_timeout(timeout) {}

Connection::~Connection() = default;

void Connection::start(unsigned port)
{
    stop();
    QUARN_LOG(LOG_TRACE) << "Starting connection on port " << port << std::endl;
    SocketRefPtr socket(new Socket);
    Socket::initSockets();
    socket->open(port);
    // Assigned only once open() has returned; if it throws, the connection stays stopped and
    // without a socket.
    m_socket = socket;
    m_running = true;
    onStart();
}

void Connection::start(const SocketRefPtr& socket)
{
    QUARN_ASSERT(socket);
    QUARN_ASSERT(socket->isOpen());
    stop();
    QUARN_LOG(LOG_TRACE) << "Starting connection on port " << socket->getPort() << std::endl;
    m_socket = socket;
    m_running = true;
    onStart();
}

void Connection::stop()
{
    if (!m_running)
        return;
    QUARN_LOG(LOG_TRACE) << "Stopping connection" << std::endl;
    // Remembered here because the state is reset before the hooks run, so onDisconnect() already
    // sees an idle connection without a remote.
    const bool wasConnected = m_state == STATE_CONNECTED;
    m_state = STATE_IDLE;
    clearRemote();
    m_socket = nullptr;
    m_running = false;
    if (wasConnected)
        onDisconnect();
    onStop();
}

void Connection::leaveConnected()
{
    if (m_state != STATE_CONNECTED)
        return;
    m_state = STATE_IDLE;
    clearRemote();
    onDisconnect();
}

void Connection::clearRemote()
{
    m_elapsed = 0.0;
    m_remote = IPAddress();
}

void Connection::listen()
{
    QUARN_LOG(LOG_TRACE) << "Server listening for connection" << std::endl;
    leaveConnected();
    m_state = STATE_LISTENING;
    m_mode = MODE_SERVER;
}

void Connection::connect(const IPAddress& address)
{
    QUARN_LOG(LOG_TRACE) << "Client connecting to " << address << std::endl;
    // Must come before m_remote is set, since it clears the remote of a live connection.
    leaveConnected();
    m_mode = MODE_CLIENT;
    m_state = STATE_CONNECTING;
    m_remote = address;
}

void Connection::sendPacket(const Packet& packet)
{
    // Without a remote, a server has no client yet and the packet is silently dropped, while a
    // client gets an exception.
    if (m_remote.isSet()) {
        if (!m_socket)
            return;
        std::vector<std::uint8_t> datagram(ID_SIZE + static_cast<std::size_t>(packet.getSize()));
        putBigEndian(datagram.data(), m_protocolId);
        if (packet.getSize() > 0)
            std::copy(packet.getData(), packet.getData() + packet.getSize(), datagram.begin() + ID_SIZE);
        m_socket->send(m_remote, datagram.data(), static_cast<int>(datagram.size()));
    } else if (m_mode == MODE_CLIENT) {
        QUARN_THROW(quarn::core::Exception, "No server IP address!");
    }
}

int Connection::receivePacket(IPAddress& from, Packet& packet, int maximumSize)
{
    if (!m_socket || maximumSize <= 0)
        return 0;
    // The limit counts payload only, so a maximum of 1000 reads up to 1004 bytes.
    m_buffer.resize(static_cast<std::size_t>(maximumSize) + ID_SIZE);
    const int size = m_socket->receive(from, m_buffer.data(), static_cast<int>(m_buffer.size()));
    return acceptDatagram(from, m_buffer.data(), size, packet);
}

int Connection::acceptDatagram(const IPAddress& from, const std::uint8_t* datagram, int size, Packet& packet)
{
    if (!isAcceptable(datagram, size))
        return 0;
    // A server without a client adopts the first sender, also after its
    // earlier client timed out.
    if (m_mode == MODE_SERVER && m_state != STATE_CONNECTED) {
        QUARN_LOG(LOG_TRACE) << "Server accepted connection from client " << from << std::endl;
        m_state = STATE_CONNECTED;
        m_remote = from;
        onConnect();
    }
    // The port is compared too, so another program on the remote's host is a different sender. A
    // sender adopted just above passes.
    if (!(from == m_remote))
        return 0;
    if (m_mode == MODE_CLIENT && m_state == STATE_CONNECTING) {
        QUARN_LOG(LOG_TRACE) << "Client completed connection to server" << std::endl;
        m_state = STATE_CONNECTED;
        onConnect();
    }
    // Reached only by datagrams from the remote, so those of other senders do not put off the
    // timeout.
    m_elapsed = 0.0;
    packet.assign(datagram + ID_SIZE, size - ID_SIZE);
    return size - ID_SIZE;
}

bool Connection::isAcceptable(const std::uint8_t* datagram, int size) const
{
    // The size test must come first: it guards the four-byte read and rejects zero or negative
    // sizes. A datagram of the id alone is refused as well.
    return size > ID_SIZE && getBigEndian(datagram) == m_protocolId && isWellFormed(datagram + ID_SIZE, size - ID_SIZE);
}

bool Connection::isWellFormed(const std::uint8_t*, int size) const
{
    return size > 0;
}

void Connection::update(double, double deltaTime)
{
    m_elapsed += deltaTime;
    // An idle time equal to the timeout is still in time. In the idle, listening and failed states
    // the time runs on without effect.
    if (m_elapsed <= m_timeout)
        return;
    if (m_state == STATE_CONNECTING) {
        QUARN_LOG(LOG_TRACE) << "Connection attempt timed out" << std::endl;
        // With the remote gone, sendPacket() on this failed client throws instead of sending.
        clearRemote();
        m_state = STATE_FAILED;
    } else if (m_state == STATE_CONNECTED) {
        QUARN_LOG(LOG_TRACE) << "Connection timed out" << std::endl;
        m_state = STATE_IDLE;
        clearRemote();
        onDisconnect();
    }
}

} // namespace quarn::io::net
