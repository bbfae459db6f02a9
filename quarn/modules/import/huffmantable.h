#pragma once

#include <cstdint>
#include <vector>

#include "quarn/modules/import/inflateinputstream.h"

namespace quarn::import {

// A canonical Huffman code of deflate: built from the code length of each
// symbol, decoded from the bit stream. Short codes are found with one table
// look-up; longer ones continue length by length.
class HuffmanTable
{
public:
    static constexpr unsigned FAST_BITS = 10;

    // lengths[i] is the code length of symbol i (0: no code), at most
    // maxLength. Oversubscribed codes throw; incomplete ones too, except a
    // single code of length 1 and a code without any symbol, which deflate
    // allows for distances (an unused code then throws when met).
    void build(const std::uint8_t* lengths, unsigned count, unsigned maxLength);

    unsigned decode(InflateInputStream& stream) const
    {
        const std::uint32_t bits = stream.peekBits(m_maxLength);
        const std::uint16_t entry = m_fast[bits & ((1u << FAST_BITS) - 1)];
        const unsigned length = entry >> 11;
        if (length != 0 && length <= stream.bitCount()) {
            stream.dropBits(length);
            return entry & 0x7FF;
        }
        return decodeSlow(stream);
    }

    // The same from the low bits of a buffer that holds at least maxLength
    // bits; length receives the code's length.
    unsigned decodeFrom(std::uint64_t bits, unsigned& length) const
    {
        const std::uint16_t entry = m_fast[bits & ((1u << FAST_BITS) - 1)];
        length = entry >> 11;
        if (length != 0)
            return entry & 0x7FF;
        return decodeLong(bits, length);
    }

    // The look-up table of decodeFrom, for loops that keep it in a register.
    const std::uint16_t* fastTable() const { return m_fast.data(); }
    unsigned decodeLong(std::uint64_t bits, unsigned& length) const;

    unsigned symbolCount() const { return m_symbolCount; }
    unsigned maxLength() const { return m_maxLength; }

private:
    unsigned decodeSlow(InflateInputStream& stream) const;

    // Per length: the number of codes and the index of the first symbol of
    // that length in m_symbols.
    std::uint16_t m_count[16] = {};
    std::uint16_t m_firstIndex[16] = {};
    std::vector<std::uint16_t> m_symbols;  // sorted by (length, symbol)
    // Entries for every FAST_BITS-bit stream prefix: length << 11 | symbol,
    // 0 when the code is longer.
    std::vector<std::uint16_t> m_fast;
    unsigned m_symbolCount = 0;
    unsigned m_maxLength = 0;
};

} // namespace quarn::import
