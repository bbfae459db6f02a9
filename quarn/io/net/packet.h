#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::io::net {

// A datagram's payload. A packet made from bytes owns a copy; one made over
// outside bytes only points at them, and copies share them.
class Packet : public quarn::core::RefCounted
{
public:
    Packet() = default;
    Packet(const void* data, int size) { assign(data, size); }
    // Points at bytes someone else keeps alive.
    static Packet borrowing(const std::uint8_t* data, int size);
    Packet(const Packet& other);
    Packet& operator=(const Packet& other);

    virtual const std::uint8_t* getData() const { return m_owned ? m_bytes.data() : m_borrowed; }
    virtual int getSize() const { return m_size; }
    bool isOwned() const { return m_owned; }

    // Bookkeeping of reliable connections: the age in seconds and sequence.
    double getTime() const { return m_time; }
    void setTime(double time) { m_time = time; }
    std::uint32_t getSequence() const { return m_sequence; }
    void setSequence(std::uint32_t sequence) { m_sequence = sequence; }

    void assign(const void* data, int size);

private:
    std::vector<std::uint8_t> m_bytes;
    const std::uint8_t* m_borrowed = nullptr;
    int m_size = 0;
    bool m_owned = true;
    double m_time = 0.0;
    std::uint32_t m_sequence = 0;
};
using PacketRefPtr = quarn::core::RefPtr<Packet>;

} // namespace quarn::io::net
