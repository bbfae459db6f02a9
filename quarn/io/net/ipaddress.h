#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace quarn::io::net {

// An IPv4 address and port; the address packs a.b.c.d as a*2^24 + b*2^16 +
// c*2^8 + d. The text form is "a.b.c.d:port".
class IPAddress
{
public:
    IPAddress() = default;
    IPAddress(unsigned a, unsigned b, unsigned c, unsigned d, unsigned port);
    // "a.b.c.d:port"; any other shape, an octet above 255 or a port above
    // 65535 is an address-format error.
    explicit IPAddress(const std::string& text);

    static IPAddress loopback(unsigned port = 0) { return IPAddress(127, 0, 0, 1, port); }

    std::uint32_t getAddress() const { return m_address; }
    void setAddress(std::uint32_t address) { m_address = address; }
    std::uint32_t getPort() const { return m_port; }
    void setPort(std::uint32_t port) { m_port = port; }
    bool isSet() const { return m_address != 0; }

    std::string toString() const;

    bool operator==(const IPAddress& other) const = default;
    bool operator<(const IPAddress& other) const
    {
        return m_address != other.m_address ? m_address < other.m_address : m_port < other.m_port;
    }

private:
    std::uint32_t m_address = 0;
    std::uint32_t m_port = 0;
};

std::ostream& operator<<(std::ostream& out, const IPAddress& address);

} // namespace quarn::io::net
