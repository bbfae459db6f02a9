/*
 * Fills and copies packets that either own their bytes or point at outside ones; m_owned decides
 * which of the two getData() returns.
 */
#include "quarn/io/net/packet.h"

#include <cstring>

namespace quarn::io::net {

Packet Packet::borrowing(const std::uint8_t* data, int size)
{
    Packet packet;
    packet.m_owned = false;
    packet.m_borrowed = data;
    packet.m_size = size;
    return packet;
}

// The base is built afresh, so the copy takes over nothing of the other's reference counting.
Packet::Packet(const Packet& other)
    : quarn::core::RefCounted(), m_bytes(other.m_bytes), m_borrowed(other.m_borrowed), m_size(other.m_size),
      m_owned(other.m_owned), m_time(other.m_time), m_sequence(other.m_sequence)
{
}

Packet& Packet::operator=(const Packet& other)
{
    m_bytes = other.m_bytes;
    m_borrowed = other.m_borrowed;
    m_size = other.m_size;
    m_owned = other.m_owned;
    m_time = other.m_time;
    m_sequence = other.m_sequence;
    return *this;
}

void Packet::assign(const void* data, int size)
{
    m_owned = true;
    m_borrowed = nullptr;
    m_size = size > 0 ? size : 0;
    m_bytes.resize(static_cast<std::size_t>(m_size));
    // An empty packet skips the copy, so data may be null when size is zero or negative.
    if (m_size)
        std::memcpy(m_bytes.data(), data, static_cast<std::size_t>(m_size));
}

} // namespace quarn::io::net
