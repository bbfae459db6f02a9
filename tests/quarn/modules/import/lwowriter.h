#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace quarn::import::test {

// Builds IFF bytes, most significant byte first, for LightWave fixtures.
class IffBytes
{
public:
    IffBytes& u8(unsigned value)
    {
        m_bytes += char(value & 0xFF);
        return *this;
    }
    IffBytes& u16(unsigned value) { return u8(value >> 8).u8(value); }
    IffBytes& u32(std::uint32_t value) { return u16(value >> 16).u16(value & 0xFFFF); }
    IffBytes& f32(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return u32(bits);
    }
    IffBytes& tag(const char* text)
    {
        m_bytes.append(text, 4);
        return *this;
    }
    // Two bytes below 0xFF00, four with the 0xFF marker otherwise.
    IffBytes& vx(std::uint32_t index) { return index < 0xFF00 ? u16(index) : u32(0xFF000000u | index); }
    IffBytes& str(const std::string& text)
    {
        m_bytes += text;
        m_bytes += '\0';
        if ((text.size() + 1) & 1)
            m_bytes += '\0';
        return *this;
    }
    IffBytes& raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    // A chunk with a 4-byte size, padded to even.
    IffBytes& chunk(const char* id, const IffBytes& body)
    {
        tag(id).u32(std::uint32_t(body.m_bytes.size())).raw(body.m_bytes);
        if (body.m_bytes.size() & 1)
            u8(0);
        return *this;
    }
    // A sub-chunk with a 2-byte size, padded to even.
    IffBytes& sub(const char* id, const IffBytes& body)
    {
        tag(id).u16(unsigned(body.m_bytes.size())).raw(body.m_bytes);
        if (body.m_bytes.size() & 1)
            u8(0);
        return *this;
    }
    const std::string& bytes() const { return m_bytes; }

    static std::string form(const char* type, const IffBytes& chunks)
    {
        IffBytes body;
        body.tag(type).raw(chunks.bytes());
        IffBytes file;
        file.chunk("FORM", body);
        return file.bytes();
    }

private:
    std::string m_bytes;
};

} // namespace quarn::import::test
