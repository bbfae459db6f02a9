/*
 * Turns a list of code lengths into canonical Huffman decoding tables and decodes the codes that
 * the direct look-up cannot settle. build must run first: it checks the lengths, sorts the symbols
 * by length and value, and fills the look-up table. decodeSlow and decodeLong then walk the counts
 * and sorted symbols bit by bit, one from the stream, the other from a given buffer.
 */
#include "quarn/modules/import/huffmantable.h"

#include "quarn/core/exception.h"

namespace quarn::import {

namespace {

// Codes arrive top bit first, but the next stream bit is the lowest of the buffer, so look-up
// indices need the reversed code: 110 becomes 011.
unsigned reverseBits(unsigned code, unsigned length)
{
    unsigned result = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1)
        result = (result << 1) | (code & 1u);
    return result;
}

} // namespace

void HuffmanTable::build(const std::uint8_t* lengths, unsigned count, unsigned maxLength)
{
    m_symbolCount = count;
    m_maxLength = maxLength;
    for (unsigned len = 0; len < 16; ++len)
        m_count[len] = 0;
    for (unsigned i = 0; i < count; ++i)
        ++m_count[lengths[i]];

    // Kraft sum: codes left over after each length.
    int left = 1;
    unsigned codes = 0;
    for (unsigned len = 1; len <= maxLength; ++len) {
        // Lengths 1, 2, 2 leave 2 - 1 = 1 and then 2 - 2 = 0, a complete code.
        left = left * 2 - m_count[len];
        if (left < 0)
            throw quarn::core::Exception("Oversubscribed Huffman code");
        codes += m_count[len];
    }
    if (left > 0 && !(codes == 0 || (codes == 1 && m_count[1] == 1)))
        throw quarn::core::Exception("Incomplete Huffman code");

    unsigned index = 0;
    for (unsigned len = 1; len <= maxLength; ++len) {
        m_firstIndex[len] = std::uint16_t(index);
        index += m_count[len];
    }
    m_symbols.assign(index, 0);
    std::uint16_t next[16];
    for (unsigned len = 1; len <= maxLength; ++len)
        next[len] = m_firstIndex[len];
    // For lengths 2, 1, 2, m_symbols becomes 1, 0, 2: symbols ascend within each length, the order
    // in which canonical codes are given out.
    for (unsigned symbol = 0; symbol < count; ++symbol)
        if (lengths[symbol] != 0)
            m_symbols[next[lengths[symbol]]++] = std::uint16_t(symbol);

    m_fast.assign(std::size_t(1) << FAST_BITS, 0);
    unsigned code = 0;
    index = 0;
    for (unsigned len = 1; len <= maxLength; ++len, code <<= 1) {
        for (unsigned k = 0; k < m_count[len]; ++k, ++code, ++index) {
            if (len > FAST_BITS)
                continue;
            const unsigned reversed = reverseBits(code, len);
            const std::uint16_t entry = std::uint16_t((len << 11) | m_symbols[index]);
            // The index bits above the code belong to whatever follows it, so they take every
            // value: length 2 with reversed code 01 fills 1, 5, 9 and so on up to 1021.
            for (unsigned fill = reversed; fill < (1u << FAST_BITS); fill += 1u << len)
                m_fast[fill] = entry;
        }
    }
}

unsigned HuffmanTable::decodeSlow(InflateInputStream& stream) const
{
    // Canonical decoding one bit at a time: the code grows most significant
    // bit first until it falls inside the codes of its length.
    int code = 0;
    int first = 0;
    for (unsigned len = 1; len <= m_maxLength; ++len) {
        stream.ensureBits(len);
        code |= int((stream.peekBits(len) >> (len - 1)) & 1u);
        const int count = m_count[len];
        if (code - first < count) {
            stream.dropBits(len);
            return m_symbols[m_firstIndex[len] + unsigned(code - first)];
        }
        first = (first + count) << 1;
        code <<= 1;
    }
    throw quarn::core::Exception("Invalid Huffman code");
}

// bits is a copy, so the caller must drop length bits itself. Unused codes of an incomplete table
// also end up here and throw.
unsigned HuffmanTable::decodeLong(std::uint64_t bits, unsigned& length) const
{
    int code = 0;
    int first = 0;
    for (unsigned len = 1; len <= m_maxLength; ++len, bits >>= 1) {
        code |= int(bits & 1u);
        const int count = m_count[len];
        if (code - first < count) {
            length = len;
            return m_symbols[m_firstIndex[len] + unsigned(code - first)];
        }
        first = (first + count) << 1;
        code <<= 1;
    }
    throw quarn::core::Exception("Invalid Huffman code");
}

} // namespace quarn::import
