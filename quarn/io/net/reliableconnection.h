#pragma once

#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

#include "quarn/io/net/connection.h"

namespace quarn::io::net {

// A connection that numbers its datagrams and acknowledges what it received
// in a 12-byte header (sequence, newest received sequence, and a bit for each
// of the 32 before it, all most significant byte first). It resends nothing:
// it measures round-trip time, loss and bandwidth. Sequences wrap at 2^32.
// Until something arrived a header acknowledges nothing: its ack is the
// complement of its sequence and its ack bits are 0.
class ReliableConnection : public Connection
{
public:
    static constexpr int HEADER_SIZE = 12;

    ReliableConnection(std::uint32_t protocolId = DEFAULT_PROTOCOL_ID, double timeout = 30.0);

    void sendPacket(const Packet& packet) override;
    int receivePacket(IPAddress& from, Packet& packet, int maximumSize) override;
    int acceptDatagram(const IPAddress& from, const std::uint8_t* datagram, int size, Packet& packet) override;
    void update(double time, double deltaTime) override;
    void reset();

    // Whether a is newer than b, taking the wrap-around into account.
    static bool isMoreRecent(std::uint32_t a, std::uint32_t b);
    // The ack bits for the records received, relative to ack.
    std::uint32_t ackBits(std::uint32_t ack) const;

    std::uint32_t getLocalSequence() const { return m_localSequence; }
    void setLocalSequence(std::uint32_t sequence) { m_localSequence = sequence; }
    std::uint32_t getRemoteSequence() const { return m_remoteSequence; }
    std::uint32_t getSentPackets() const { return m_sentPackets; }
    std::uint32_t getReceivedPackets() const { return m_receivedPackets; }
    std::uint32_t getLostPackets() const { return m_lostPackets; }
    std::uint32_t getAckedPackets() const { return m_ackedPackets; }
    double getSentBandwidth() const { return m_sentBandwidth; }
    double getAckedBandwidth() const { return m_ackedBandwidth; }
    double getRoundTripTime() const { return m_rtt; }
    double getRoundTripMaximum() const { return m_rttMaximum; }
    const std::vector<std::uint32_t>& getAcks() const { return m_acks; }
    std::size_t getPendingAckCount() const { return m_pendingAckQueue.size(); }
    std::size_t getReceivedRecordCount() const { return m_receivedQueue.size(); }

protected:
    bool isWellFormed(const std::uint8_t*, int size) const override { return size > HEADER_SIZE; }
    void onStop() override { reset(); }
    void onDisconnect() override { reset(); }

private:
    using Queue = std::deque<Packet>;
    static Packet record(std::uint32_t sequence, int size);
    static std::uint32_t bitIndex(std::uint32_t sequence, std::uint32_t ack);
    void acknowledge(std::uint32_t ack, std::uint32_t bits);
    void insertAcked(const Packet& record);
    void trim();
    void trimReceived();

    std::uint32_t m_maxSequence = 0xFFFFFFFFu;
    std::uint32_t m_localSequence = 0;
    std::uint32_t m_remoteSequence = 0;
    // Whether anything arrived since the last reset; until then the remote
    // sequence means nothing and acknowledges nothing.
    bool m_hasRemoteSequence = false;
    std::uint32_t m_sentPackets = 0;
    std::uint32_t m_receivedPackets = 0;
    std::uint32_t m_lostPackets = 0;
    std::uint32_t m_ackedPackets = 0;
    double m_sentBandwidth = 0.0;
    double m_ackedBandwidth = 0.0;
    double m_rtt = 0.0;
    double m_rttMaximum = 1.0;
    std::vector<std::uint32_t> m_acks;
    Queue m_sentQueue;
    // The sequences of m_sentQueue: a busy connection sends hundreds of
    // packets a second, and each send asks whether its sequence is there.
    std::unordered_multiset<std::uint32_t> m_sentSequences;
    Queue m_pendingAckQueue;
    Queue m_receivedQueue;
    Queue m_ackedQueue;
    std::vector<std::uint8_t> m_datagram;
};
using ReliableConnectionRefPtr = quarn::core::RefPtr<ReliableConnection>;

} // namespace quarn::io::net
