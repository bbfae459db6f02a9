/*
 * Pulls length-prefixed chunks from a std::istream into one buffer, checks their CRC and serves
 * the payload as bits or raw bytes. Both ways of reading share one position: m_bits holds bytes
 * already taken from the chunk, and m_read to m_end is the rest. fillBits and readBytes load
 * another chunk only once that rest is empty, so callers never see a chunk border. Failures throw
 * Exception.
 */
#include "quarn/modules/import/inflateinputstream.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace quarn::import {

namespace {

constexpr std::size_t INITIAL_CAPACITY = 4096;
// A chunk is read in steps of this size, so a length field claiming
// gigabytes costs memory only for the bytes really there.
constexpr std::size_t READ_STEP = 1 << 20;

std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           bytes[3];
}

} // namespace

InflateInputStream::InflateInputStream(std::istream& source) : m_source(source)
{
    m_buffer.reserve(INITIAL_CAPACITY);
}

void InflateInputStream::readExactly(void* destination, std::size_t size)
{
    m_source.read(static_cast<char*>(destination), std::streamsize(size));
    if (std::size_t(m_source.gcount()) != size)
        throw Exception("Premature End of File");
}

bool InflateInputStream::readChunk()
{
    std::uint8_t word[4];
    readExactly(word, 4);
    const std::uint32_t length = bigEndian32(word);
    if (length > MAX_CHUNK_LENGTH)
        throw Exception("Invalid Chunk Length");
    // The CRC covers the type and the data but not the length field, so a chunk of length 13 is
    // read as 17 bytes.
    const std::size_t total = std::size_t(length) + 4;
    m_buffer.clear();
    while (m_buffer.size() < total) {
        const std::size_t offset = m_buffer.size();
        const std::size_t step = std::min(READ_STEP, total - offset);
        m_buffer.resize(offset + step);
        readExactly(m_buffer.data() + offset, step);
    }
    readExactly(word, 4);
    // zlib's CRC-32 is the one PNG uses, and far faster than a byte table.
    if (::crc32(0, m_buffer.data(), uInt(total)) != bigEndian32(word))
        throw Exception("Invalid Chunk CRC");
    std::memcpy(m_type, m_buffer.data(), 4);
    m_length = length;
    // Taken only after the loop, because each resize may move the buffer.
    m_read = m_buffer.data() + 4;
    m_end = m_read + length;
    return true;
}

void InflateInputStream::nextBuffer()
{
    readChunk();
    if (!isChunk("IDAT"))
        throw Exception("Missing IDAT Chunk");
}

void InflateInputStream::fillBits(unsigned n)
{
    for (;;) {
        if (m_end - m_read >= 8 && m_bitCount <= 56) {
            // Whole bytes at once while the chunk has plenty left.
            std::uint64_t word;
            std::memcpy(&word, m_read, 8);
            // Rounded down so that the new bytes fit: with 13 bits held, (63 - 13) / 8 = 6 bytes
            // are taken and 61 bits are held.
            const unsigned take = (63 - m_bitCount) / 8;
            m_bits |= (take == 8 ? word : word & ((std::uint64_t(1) << (take * 8)) - 1)) << m_bitCount;
            m_read += take;
            m_bitCount += take * 8;
        }
        while (m_read < m_end && m_bitCount <= 56) {
            m_bits |= std::uint64_t(*m_read++) << m_bitCount;
            m_bitCount += 8;
        }
        if (m_bitCount >= n)
            return;
        nextBuffer();
    }
}

void InflateInputStream::readBytes(std::uint8_t* destination, std::size_t n)
{
    // Bits enter the buffer in whole bytes, so this drops just the rest of a started byte. Whole
    // bytes still held come before m_read in the stream and must go out first.
    alignToByte();
    while (n > 0 && m_bitCount >= 8) {
        *destination++ = std::uint8_t(m_bits);
        dropBits(8);
        --n;
    }
    while (n > 0) {
        if (m_read == m_end) {
            // Looping back instead of copying at once lets an empty IDAT chunk pass.
            nextBuffer();
            continue;
        }
        const std::size_t take = std::min<std::size_t>(n, std::size_t(m_end - m_read));
        std::memcpy(destination, m_read, take);
        m_read += take;
        destination += take;
        n -= take;
    }
}

} // namespace quarn::import
