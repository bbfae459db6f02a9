#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "quarn/io/ioexception.h"

namespace quarn::import {

// Reads the numbers and strings of one IFF chunk body held in memory, most
// significant byte first; reading past the body's end throws, so a value
// never takes bytes of the next chunk.
class ChunkReader
{
public:
    ChunkReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t position() const { return m_position; }
    std::size_t size() const { return m_size; }
    bool atEnd() const { return m_position >= m_size; }
    // Positions past the end are clamped to it.
    void seek(std::size_t position) { m_position = position < m_size ? position : m_size; }

    std::uint8_t readU8()
    {
        require(1);
        return m_data[m_position++];
    }
    std::uint16_t readU16()
    {
        require(2);
        const std::uint8_t* p = m_data + m_position;
        m_position += 2;
        return std::uint16_t(p[0] << 8 | p[1]);
    }
    std::uint32_t readU32()
    {
        require(4);
        const std::uint8_t* p = m_data + m_position;
        m_position += 4;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    }
    // The tag in the machine order IFFParser::tag gives.
    std::uint32_t readTag()
    {
        require(4);
        std::uint32_t tag;
        std::memcpy(&tag, m_data + m_position, 4);
        m_position += 4;
        return tag;
    }
    float readFloat()
    {
        std::uint32_t bits = readU32();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // A variable-length index: two bytes, or four when the first byte is
    // 0xFF, the index then being the lower 24 bits.
    std::uint32_t readVX()
    {
        require(1);
        if (m_data[m_position] != 0xFF)
            return readU16();
        return readU32() & 0x00FFFFFFu;
    }
    // NUL-terminated and padded to an even length.
    std::string readString()
    {
        const std::size_t start = m_position;
        const void* nul = std::memchr(m_data + start, 0, m_size - start);
        if (!nul)
            overrun();
        const std::size_t length = static_cast<const std::uint8_t*>(nul) - (m_data + start);
        std::size_t next = start + length + 1;
        next += next & 1;
        m_position = next < m_size ? next : m_size;
        return std::string(reinterpret_cast<const char*>(m_data + start), length);
    }

private:
    void require(std::size_t count) const
    {
        if (count > m_size - m_position)
            overrun();
    }
    [[noreturn]] static void overrun()
    {
        throw quarn::io::IOException("IFF parser read beyond end of chunk", std::string(), QUARN_SOURCE_POSITION);
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

} // namespace quarn::import
