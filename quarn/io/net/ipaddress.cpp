/*
 * Converts an IPv4 address and port between a packed number and text. Parsing splits at the colon,
 * then at the dots, and a wrong count of pieces or a number out of range ends in the same
 * exception.
 */
#include "quarn/io/net/ipaddress.h"

#include <vector>

#include "quarn/core/exception.h"
#include "quarn/io/textutil.h"

namespace quarn::io::net {

namespace {

[[noreturn]] void refuse(const std::string& text)
{
    QUARN_THROW(quarn::core::Exception,
                "Unrecognized address format'" + text + "'. Must be like 127.0.0.1:1234 ");
}

// A piece that cannot be read counts as 0; one past the limit would spill
// into the neighbouring bytes, so it refuses the text.
unsigned readNumber(const std::string& piece, int limit, const std::string& text)
{
    const int value = quarn::io::parseInt(piece, 0);
    if (value < 0 || value > limit)
        refuse(text);
    return static_cast<unsigned>(value);
}

} // namespace

// Octets are cut to their low 8 bits, so 256 becomes 0 here, whereas the text form refuses it. The
// port is stored as given.
IPAddress::IPAddress(unsigned a, unsigned b, unsigned c, unsigned d, unsigned port)
    : m_address((a & 0xff) << 24 | (b & 0xff) << 16 | (c & 0xff) << 8 | (d & 0xff)), m_port(port)
{
}

IPAddress::IPAddress(const std::string& text)
{
    std::vector<std::string> hostAndPort;
    quarn::io::splitString(text, ":", hostAndPort);
    if (hostAndPort.size() != 2)
        refuse(text);
    std::vector<std::string> octets;
    quarn::io::splitString(hostAndPort[0], ".", octets);
    if (octets.size() != 4)
        refuse(text);
    for (const std::string& octet : octets)
        m_address = m_address << 8 | readNumber(octet, 255, text);
    m_port = readNumber(hostAndPort[1], 65535, text);
}

std::string IPAddress::toString() const
{
    // The shift binds tighter than the mask. The top octet needs no mask, as nothing lies above
    // it.
    return std::to_string(m_address >> 24) + "." + std::to_string(m_address >> 16 & 0xff) + "." +
           std::to_string(m_address >> 8 & 0xff) + "." + std::to_string(m_address & 0xff) + ":" +
           std::to_string(m_port);
}

std::ostream& operator<<(std::ostream& out, const IPAddress& address)
{
    return out << address.toString();
}

} // namespace quarn::io::net
