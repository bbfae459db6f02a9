#include "quarn/io/net/connection.h"

#include "quarn/core/assert.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"

namespace quarn::io::net {

namespace {

void putBigEndian(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t getBigEndian(const std::uint8_t* in)
{
    return std::uint32_t(in[0]) << 24 | std::uint32_t(in[1]) << 16 | std::uint32_t(in[2]) << 8 | in[3];
}

} // namespace

Connection::Connection(std::uint32_t protocolId, double timeout) : m_protocolId(protocolId), m_timeout(timeout) {}

Connection::~Connection() = default;

void Connection::start(unsigned port)
{
    stop();
    QUARN_LOG(LOG_TRACE) << "Starting connection on port " << port << std::endl;
    SocketRefPtr socket(new Socket);
    Socket::initSockets();
    socket->open(port);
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
    leaveConnected();
    m_mode = MODE_CLIENT;
    m_state = STATE_CONNECTING;
    m_remote = address;
}

void Connection::sendPacket(const Packet& packet)
{
    if (m_remote.isSet()) {
        if (!m_socket)
            return;
        std::vector<std::uint8_t> datagram(4 + static_cast<std::size_t>(packet.getSize()));
        putBigEndian(datagram.data(), m_protocolId);
        if (packet.getSize() > 0)
            std::copy(packet.getData(), packet.getData() + packet.getSize(), datagram.begin() + 4);
        m_socket->send(m_remote, datagram.data(), static_cast<int>(datagram.size()));
    } else if (m_mode == MODE_CLIENT) {
        QUARN_THROW(quarn::core::Exception, "No server IP address!");
    }
}

int Connection::receivePacket(IPAddress& from, Packet& packet, int maximumSize)
{
    if (!m_socket || maximumSize <= 0)
        return 0;
    m_buffer.resize(static_cast<std::size_t>(maximumSize) + 4);
    const int size = m_socket->receive(from, m_buffer.data(), static_cast<int>(m_buffer.size()));
    if (size <= 4 || getBigEndian(m_buffer.data()) != m_protocolId || !isWellFormed(m_buffer.data() + 4, size - 4))
        return 0;
    // Only a listening server adopts a new sender; an idle or failed one
    // hears nobody.
    if (m_mode == MODE_SERVER && m_state == STATE_LISTENING) {
        QUARN_LOG(LOG_TRACE) << "Server accepted connection from client " << from << std::endl;
        m_state = STATE_CONNECTED;
        m_remote = from;
        onConnect();
    }
    if (!(from == m_remote))
        return 0;
    if (m_mode == MODE_CLIENT && m_state == STATE_CONNECTING) {
        QUARN_LOG(LOG_TRACE) << "Client completed connection to server" << std::endl;
        m_state = STATE_CONNECTED;
        onConnect();
    }
    m_elapsed = 0.0;
    packet.assign(m_buffer.data() + 4, size - 4);
    return size - 4;
}

bool Connection::isWellFormed(const std::uint8_t*, int size) const
{
    return size > 0;
}

void Connection::update(double, double deltaTime)
{
    m_elapsed += deltaTime;
    if (m_elapsed <= m_timeout)
        return;
    if (m_state == STATE_CONNECTING) {
        QUARN_LOG(LOG_TRACE) << "Connection attempt timed out" << std::endl;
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
