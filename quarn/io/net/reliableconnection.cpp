#include "quarn/io/net/reliableconnection.h"

#include <algorithm>

#include "quarn/core/logger.h"
#include "quarn/io/net/bigendian.h"

namespace quarn::io::net {

namespace {

// The single-precision constants the measurements were tuned with.
constexpr double RTT_SMOOTHING = static_cast<double>(0.1f);
constexpr double AGE_MARGIN = static_cast<double>(0.001f);

// A sender that has received nothing yet has nothing to acknowledge, yet
// every header has an ack field. It then sends the complement of its own
// sequence as ack with no ack bits, and a receiver takes that as no
// acknowledgement, so no packet is reported arrived before it did.
std::uint32_t nothingAcknowledged(std::uint32_t sequence)
{
    return ~sequence;
}

bool acknowledgesNothing(std::uint32_t sequence, std::uint32_t ack, std::uint32_t bits)
{
    return ack == nothingAcknowledged(sequence) && bits == 0;
}

} // namespace

ReliableConnection::ReliableConnection(std::uint32_t protocolId, double timeout) : Connection(protocolId, timeout)
{
    reset();
}

bool ReliableConnection::isMoreRecent(std::uint32_t a, std::uint32_t b)
{
    constexpr std::uint32_t half = 0xFFFFFFFFu / 2;
    return (a > b && a - b <= half) || (b > a && b - a > half);
}

std::uint32_t ReliableConnection::bitIndex(std::uint32_t sequence, std::uint32_t ack)
{
    return sequence > ack ? ack - sequence + 0xFFFFFFFFu : ack - sequence - 1;
}

// A record keeps the sequence, age and payload size of a datagram, not its bytes.
Packet ReliableConnection::record(std::uint32_t sequence, int size)
{
    Packet entry = Packet::borrowing(nullptr, size);
    entry.setSequence(sequence);
    return entry;
}

// The records are in arrival order, not sequence order: one that came late
// sits behind newer ones and is acknowledged all the same.
std::uint32_t ReliableConnection::ackBits(std::uint32_t ack) const
{
    std::uint32_t bits = 0;
    for (const Packet& received : m_receivedQueue) {
        const std::uint32_t sequence = received.getSequence();
        if (sequence == ack || isMoreRecent(sequence, ack))
            continue;
        const std::uint32_t d = bitIndex(sequence, ack);
        if (d <= 31)
            bits |= 1u << d;
    }
    return bits;
}

void ReliableConnection::sendPacket(const Packet& packet)
{
    const int size = packet.getSize();
    m_datagram.resize(HEADER_SIZE + static_cast<std::size_t>(size));
    putBigEndian(m_datagram.data(), m_localSequence);
    putBigEndian(m_datagram.data() + 4, m_hasRemoteSequence ? m_remoteSequence : nothingAcknowledged(m_localSequence));
    putBigEndian(m_datagram.data() + 8, m_hasRemoteSequence ? ackBits(m_remoteSequence) : 0);
    if (size > 0)
        std::copy(packet.getData(), packet.getData() + size, m_datagram.begin() + HEADER_SIZE);
    Connection::sendPacket(Packet::borrowing(m_datagram.data(), static_cast<int>(m_datagram.size())));

    if (m_sentSequences.count(m_localSequence)) {
        QUARN_LOG(LOG_INFO) << "Local sequence " << m_localSequence << " exists" << std::endl;
        for (const Packet& sent : m_sentQueue)
            QUARN_LOG(LOG_INFO) << " * " << sent.getSequence() << std::endl;
    }
    m_sentQueue.push_back(record(m_localSequence, size));
    m_sentSequences.insert(m_localSequence);
    m_pendingAckQueue.push_back(record(m_localSequence, size));
    ++m_sentPackets;
    m_localSequence = m_localSequence == m_maxSequence ? 0 : m_localSequence + 1;
}

int ReliableConnection::receivePacket(IPAddress& from, Packet& packet, int maximumSize)
{
    if (maximumSize <= HEADER_SIZE)
        return 0;
    return Connection::receivePacket(from, packet, maximumSize + HEADER_SIZE);
}

int ReliableConnection::acceptDatagram(const IPAddress& from, const std::uint8_t* datagram, int datagramSize,
                                       Packet& packet)
{
    Packet headed;
    const int size = Connection::acceptDatagram(from, datagram, datagramSize, headed);
    if (size <= HEADER_SIZE)
        return 0;
    const std::uint8_t* bytes = headed.getData();
    const std::uint32_t sequence = getBigEndian(bytes);
    const std::uint32_t ack = getBigEndian(bytes + 4);
    const std::uint32_t bits = getBigEndian(bytes + 8);

    ++m_receivedPackets;
    if (std::none_of(m_receivedQueue.begin(), m_receivedQueue.end(),
                     [&](const Packet& received) { return received.getSequence() == sequence; }))
        m_receivedQueue.push_back(record(sequence, size - HEADER_SIZE));
    if (!m_hasRemoteSequence || isMoreRecent(sequence, m_remoteSequence))
        m_remoteSequence = sequence;
    m_hasRemoteSequence = true;
    trimReceived();
    if (!acknowledgesNothing(sequence, ack, bits))
        acknowledge(ack, bits);
    packet.assign(bytes + HEADER_SIZE, size - HEADER_SIZE);
    return size - HEADER_SIZE;
}

void ReliableConnection::acknowledge(std::uint32_t ack, std::uint32_t bits)
{
    for (auto pending = m_pendingAckQueue.begin(); pending != m_pendingAckQueue.end();) {
        const std::uint32_t sequence = pending->getSequence();
        bool acked = sequence == ack;
        if (!acked && !isMoreRecent(sequence, ack)) {
            const std::uint32_t d = bitIndex(sequence, ack);
            acked = d <= 31 && (bits >> d & 1u);
        }
        if (!acked) {
            ++pending;
            continue;
        }
        m_rtt += (pending->getTime() - m_rtt) * RTT_SMOOTHING;
        insertAcked(*pending);
        m_acks.push_back(sequence);
        ++m_ackedPackets;
        pending = m_pendingAckQueue.erase(pending);
    }
}

void ReliableConnection::insertAcked(const Packet& acked)
{
    const std::uint32_t sequence = acked.getSequence();
    if (m_ackedQueue.empty()) {
        m_ackedQueue.push_back(acked);
    } else if (!isMoreRecent(sequence, m_ackedQueue.front().getSequence())) {
        m_ackedQueue.push_front(acked);
    } else if (isMoreRecent(sequence, m_ackedQueue.back().getSequence())) {
        m_ackedQueue.push_back(acked);
    } else {
        auto later = std::find_if(m_ackedQueue.begin(), m_ackedQueue.end(),
                                  [&](const Packet& entry) { return isMoreRecent(entry.getSequence(), sequence); });
        if (later != m_ackedQueue.end())
            m_ackedQueue.insert(later, acked);
    }
}

void ReliableConnection::update(double time, double deltaTime)
{
    Connection::update(time, deltaTime);
    m_acks.clear();
    for (Queue* queue : {&m_sentQueue, &m_pendingAckQueue, &m_receivedQueue, &m_ackedQueue})
        for (Packet& entry : *queue)
            entry.setTime(entry.getTime() + deltaTime);
    trim();

    double sent = 0.0;
    for (const Packet& entry : m_sentQueue)
        sent += entry.getSize();
    double acked = 0.0;
    for (const Packet& entry : m_ackedQueue)
        if (entry.getTime() >= m_rttMaximum)
            acked += entry.getSize();
    m_sentBandwidth = sent / m_rttMaximum * 0.008;
    m_ackedBandwidth = acked / m_rttMaximum * 0.008;
}

void ReliableConnection::trim()
{
    while (!m_sentQueue.empty() && m_sentQueue.front().getTime() > m_rttMaximum + AGE_MARGIN) {
        m_sentSequences.erase(m_sentSequences.find(m_sentQueue.front().getSequence()));
        m_sentQueue.pop_front();
    }
    while (!m_ackedQueue.empty() && m_ackedQueue.front().getTime() > 2 * m_rttMaximum - AGE_MARGIN)
        m_ackedQueue.pop_front();
    while (!m_pendingAckQueue.empty() && m_pendingAckQueue.front().getTime() > m_rttMaximum + AGE_MARGIN) {
        m_pendingAckQueue.pop_front();
        ++m_lostPackets;
    }
}

// Keeps the records of the 34 sequences up to the newest received. They are
// in arrival order, and a sender may send its sequences in any order, so the
// window is taken from the newest and old records go wherever they are; it
// is kept on every arrival, so no sender can make the records grow.
void ReliableConnection::trimReceived()
{
    const std::uint32_t newest = m_remoteSequence;
    const std::uint32_t minimum = newest >= 34 ? newest - 34 : m_maxSequence - (34 - newest);
    std::erase_if(m_receivedQueue, [&](const Packet& received) {
        const std::uint32_t sequence = received.getSequence();
        return !isMoreRecent(sequence, minimum) || isMoreRecent(sequence, newest);
    });
}

void ReliableConnection::reset()
{
    m_maxSequence = 0xFFFFFFFFu;
    m_remoteSequence = 0;
    m_hasRemoteSequence = false;
    m_sentQueue.clear();
    m_sentSequences.clear();
    m_pendingAckQueue.clear();
    m_receivedQueue.clear();
    m_ackedQueue.clear();
    m_sentBandwidth = 0.0;
    m_ackedBandwidth = 0.0;
    m_rtt = 0.0;
    m_sentPackets = 0;
    m_receivedPackets = 0;
    m_lostPackets = 0;
    m_ackedPackets = 0;
    m_rttMaximum = 1.0;
}

} // namespace quarn::io::net
