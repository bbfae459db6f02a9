#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/io/net/ipaddress.h"
#include "quarn/io/net/packet.h"
#include "quarn/io/net/socket.h"

namespace quarn::io::net {

// One end of a one-to-one exchange over a socket, as client or server.
// Every datagram starts with the protocol id (most significant byte first);
// others are dropped. A server adopts the first sender while it listens and
// afterwards hears only that sender until it times out.
class Connection : public quarn::core::RefCounted, public quarn::core::Updateable
{
public:
    enum Mode
    {
        MODE_NONE = 0,
        MODE_CLIENT = 1,
        MODE_SERVER = 2
    };
    enum State
    {
        STATE_IDLE = 0,
        STATE_LISTENING = 1,
        STATE_CONNECTING = 2,
        STATE_FAILED = 3,
        STATE_CONNECTED = 4
    };
    // The characters "QNP0", least significant byte first.
    static constexpr std::uint32_t DEFAULT_PROTOCOL_ID = 'Q' | 'N' << 8 | 'P' << 16 | '0' << 24;

    Connection(std::uint32_t protocolId = DEFAULT_PROTOCOL_ID, double timeout = 30.0);
    ~Connection() override;

    void start(unsigned port);
    void start(const SocketRefPtr& socket);
    void stop();
    void listen();
    void connect(const IPAddress& address);

    // The bytes of the protocol id in front of every datagram.
    static constexpr int ID_SIZE = 4;

    virtual void sendPacket(const Packet& packet);
    // The payload size of one accepted datagram, 0 when none was accepted.
    virtual int receivePacket(IPAddress& from, Packet& packet, int maximumSize);
    // Takes a datagram read off the socket elsewhere as receivePacket takes
    // one it reads itself: a listening peer reads for every client of a port.
    virtual int acceptDatagram(const IPAddress& from, const std::uint8_t* datagram, int size, Packet& packet);
    // Whether a datagram has the protocol id and a payload this kind of
    // connection sends, so that a listening connection would adopt its sender.
    bool isAcceptable(const std::uint8_t* datagram, int size) const;
    void update(double time, double deltaTime) override;
    bool hasWaitingDatagram() const { return m_socket && m_socket->hasWaitingDatagram(); }

    std::uint32_t getProtocolId() const { return m_protocolId; }
    double getTimeout() const { return m_timeout; }
    int getMode() const { return m_mode; }
    int getState() const { return m_state; }
    bool isRunning() const { return m_running; }
    const IPAddress& getRemote() const { return m_remote; }
    // Seconds since the last accepted datagram, or since connecting or
    // leaving the remote.
    double getIdleTime() const { return m_elapsed; }
    const SocketRefPtr& getSocket() const { return m_socket; }

protected:
    // Whether a payload can be what this kind of connection sends; a server
    // adopts no sender on a datagram that is not.
    virtual bool isWellFormed(const std::uint8_t* payload, int size) const;
    virtual void onStart() {}
    virtual void onStop() {}
    virtual void onConnect() {}
    virtual void onDisconnect() {}

private:
    void leaveConnected();
    void clearRemote();

    std::uint32_t m_protocolId;
    double m_timeout;
    int m_mode = MODE_NONE;
    bool m_running = false;
    int m_state = STATE_IDLE;
    SocketRefPtr m_socket;
    double m_elapsed = 0.0;
    IPAddress m_remote;
    std::vector<std::uint8_t> m_buffer;
};
using ConnectionRefPtr = quarn::core::RefPtr<Connection>;

} // namespace quarn::io::net
