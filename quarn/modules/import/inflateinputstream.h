#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarn::import {

// The bytes of a PNG's chunks, read one chunk at a time with its CRC checked,
// and the compressed bits of consecutive IDAT chunks as one bit stream
// (least significant bit of each byte first).
class InflateInputStream
{
public:
    class Exception : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Chunks longer than this are refused before anything is allocated.
    static constexpr std::uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFFu;

    explicit InflateInputStream(std::istream& source);
    virtual ~InflateInputStream() = default;
    InflateInputStream(const InflateInputStream&) = delete;
    InflateInputStream& operator=(const InflateInputStream&) = delete;

    virtual std::uint64_t position() const { return 0; }
    virtual void seek(std::uint64_t) {}
    // Makes the next chunk current; it must be another IDAT chunk.
    virtual void nextBuffer();
    virtual bool atEnd() const { return m_source.eof(); }

    // Reads and checks the next chunk; failures throw.
    bool readChunk();

    bool isChunk(const char* type) const { return std::char_traits<char>::compare(m_type, type, 4) == 0; }
    const char* chunkType() const { return m_type; }
    std::uint32_t chunkLength() const { return m_length; }
    const std::uint8_t* chunkData() const { return m_buffer.data() + 4; }

    std::uint32_t readBit() { return readBits(1); }
    // n from 0 to 32.
    std::uint32_t readBits(unsigned n)
    {
        if (n > 24) {
            const std::uint32_t low = readBits(16);
            return low | (readBits(n - 16) << 16);
        }
        ensureBits(n);
        const std::uint32_t value = std::uint32_t(m_bits) & ((1u << n) - 1u);
        dropBits(n);
        return value;
    }
    // Copies raw bytes from the next byte boundary on, across chunks.
    void readBytes(std::uint8_t* destination, std::size_t n);
    void alignToByte() { dropBits(m_bitCount & 7u); }

    // The next up to 24 bits without taking them; fewer are there only at the
    // very end of the image data.
    std::uint32_t peekBits(unsigned n)
    {
        if (m_bitCount < n)
            fillBits(n);
        return std::uint32_t(m_bits);
    }
    void dropBits(unsigned n)
    {
        m_bits >>= n;
        m_bitCount -= n;
    }
    unsigned bitCount() const { return m_bitCount; }
    void ensureBits(unsigned n)
    {
        if (m_bitCount < n)
            fillBits(n);
        if (m_bitCount < n)
            throw Exception("Premature end of file");
    }

private:
    // The decoder's inner loop works on the bit buffer directly.
    friend class InflateDecoder;

    // Takes bytes of the current chunk into the bit buffer, moving to the
    // next IDAT chunk only when the current one is used up and fewer than n
    // bits are held.
    void fillBits(unsigned n);
    void readExactly(void* destination, std::size_t size);

    std::istream& m_source;
    std::vector<std::uint8_t> m_buffer;  // type and data of the current chunk
    const std::uint8_t* m_read = nullptr;
    const std::uint8_t* m_end = nullptr;
    std::uint64_t m_bits = 0;
    unsigned m_bitCount = 0;
    char m_type[4] = {};
    std::uint32_t m_length = 0;
};

} // namespace quarn::import
