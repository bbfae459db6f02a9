/*
 * Converts a 32-bit number to and from four bytes, independent of the host's byte order.
 */
#pragma once

#include <cstdint>

namespace quarn::io::net {

// Datagram fields travel most significant byte first.
inline void putBigEndian(std::uint8_t* out, std::uint32_t value)
{
    // 0x01020304 is written as 01 02 03 04.
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

inline std::uint32_t getBigEndian(const std::uint8_t* in)
{
    // Widened before shifting, because a byte promotes to int and 0x80 << 24 would reach the sign
    // bit.
    return std::uint32_t(in[0]) << 24 | std::uint32_t(in[1]) << 16 | std::uint32_t(in[2]) << 8 | in[3];
}

} // namespace quarn::io::net
