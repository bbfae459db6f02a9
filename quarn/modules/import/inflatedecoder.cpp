/*
 * Decompresses a zlib stream of header, deflate blocks and Adler-32 trailer. begin must come
 * first; it resets the state and reads as far as the first block header. read then copies bytes
 * out of m_window and calls decodeBatch whenever they are used up; decodeBatch copies stored
 * blocks and decodes compressed ones with decodeFast, or symbol by symbol when little input is
 * buffered. The window is both output buffer and match history, with m_read, m_summed and m_end
 * marking what has been delivered, checksummed and produced.
 */
#include "quarn/modules/import/inflatedecoder.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "quarn/core/exception.h"

namespace quarn::import {

namespace {


// Indexed by symbol - 257; the match length is the base plus the value of the extra bits. Symbol
// 266 has base 13 and one extra bit, so it gives 13 or 14.
constexpr std::uint16_t LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The same scheme for distance symbols 0 to 29: the last has base 24577 and 13 extra bits, which
// reaches 32768.
constexpr std::uint16_t DISTANCE_BASE[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                             33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The lengths in readCodeLengths are sent in this order, and those at the end that are not sent
// stay 0.
constexpr std::uint8_t CODE_LENGTH_ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

} // namespace

InflateDecoder::InflateDecoder() : m_literals(new HuffmanTable), m_distances(new HuffmanTable) {}

InflateDecoder::~InflateDecoder() = default;

void InflateDecoder::begin(InflateInputStream& stream)
{
    // Allocated for the first stream and reused by later ones. It needs no clearing, as m_history
    // = 0 makes a match before the new start throw.
    if (!m_window)
        m_window.reset(new std::uint8_t[BUFFER_SIZE]);
    m_adler = 1;
    m_end = m_read = m_summed = 0;
    m_history = 0;
    m_finished = false;
    m_final = false;
    m_stored = false;
    m_storedRemaining = 0;

    const std::uint32_t cmf = stream.readBits(8);
    const std::uint32_t flags = stream.readBits(8);
    if ((cmf & 0x0F) != 8)
        throw quarn::core::Exception("Invalid Compression Method - Not(8) Deflate");
    // Both header bytes read as one number must be a multiple of 31: 0x78, 0x9C is 30876 = 996 *
    // 31.
    if (((cmf << 8) | flags) % 31 != 0)
        throw quarn::core::Exception("Corrupt Compression Header flags");
    if ((cmf >> 4) + 8 > 15)
        throw quarn::core::Exception("Invalid Compression Window");
    if (flags & 0x20)
        throw quarn::core::Exception("Preset dictionary flag set");
    readBlockHeader(stream);
}

void InflateDecoder::readBlockHeader(InflateInputStream& stream)
{
    m_final = stream.readBits(1) != 0;
    const std::uint32_t type = stream.readBits(2);
    m_stored = false;
    if (type == 0) {
        stream.alignToByte();
        const std::uint32_t length = stream.readBits(16);
        const std::uint32_t complement = stream.readBits(16);
        // A length of 5 must be followed by 0xFFFA, its 16-bit complement.
        if (length != (~complement & 0xFFFFu))
            throw quarn::core::Exception("Invalid Literal Count");
        m_stored = true;
        m_storedRemaining = std::uint16_t(length);
    } else if (type == 1) {
        std::uint8_t lengths[288 + 32];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        // All 32 distance codes are needed although 30 and 31 have no meaning: with 30 codes,
        // build would throw for an incomplete code. The two are rejected when they are decoded.
        std::fill(lengths + 288, lengths + 320, 5);
        m_literals->build(lengths, 288, 15);
        m_distances->build(lengths + 288, 32, 15);
    } else if (type == 2) {
        readCodeLengths(stream);
    } else {
        throw quarn::core::Exception("Invalid Compression Type");
    }
}

void InflateDecoder::readCodeLengths(InflateInputStream& stream)
{
    const unsigned literalCount = stream.readBits(5) + 257;
    const unsigned distanceCount = stream.readBits(5) + 1;
    const unsigned codeLengthCount = stream.readBits(4) + 4;
    std::uint8_t codeLengths[19] = {};
    for (unsigned i = 0; i < codeLengthCount; ++i)
        codeLengths[CODE_LENGTH_ORDER[i]] = std::uint8_t(stream.readBits(3));
    HuffmanTable codeLengthTable;
    codeLengthTable.build(codeLengths, 19, 7);

    // Literal/length and distance lengths are one sequence: a repeat may run
    // from one into the other.
    std::uint8_t lengths[286 + 32 + 138] = {};
    const unsigned total = literalCount + distanceCount;
    unsigned index = 0;
    while (index < total) {
        const unsigned symbol = codeLengthTable.decode(stream);
        if (symbol < 16) {
            lengths[index++] = std::uint8_t(symbol);
            continue;
        }
        std::uint8_t value = 0;
        unsigned repeat;
        if (symbol == 16) {
            if (index == 0)
                throw quarn::core::Exception("Repeat of a length before the first length");
            value = lengths[index - 1];
            repeat = 3 + stream.readBits(2);
        } else if (symbol == 17) {
            repeat = 3 + stream.readBits(3);
        } else {
            repeat = 11 + stream.readBits(7);
        }
        // Checked before the fill. total is at most 288 + 32 = 320, so an accepted repeat stays
        // inside lengths.
        if (index + repeat > total)
            throw quarn::core::Exception("Length command out of range");
        std::fill(lengths + index, lengths + index + repeat, value);
        index += repeat;
    }
    // Symbol 256 is the way out of a compressed block. literalCount is at least 257, so this index
    // lies in the literal part.
    if (lengths[256] == 0)
        throw quarn::core::Exception("Missing end-of-block code");
    m_literals->build(lengths, literalCount, 15);
    m_distances->build(lengths + literalCount, distanceCount, 15);
}

// m_adler must already cover the whole output, so sumNewBytes has to run before this. The stored
// sum comes high byte first.
void InflateDecoder::finish(InflateInputStream& stream)
{
    m_finished = true;
    std::uint8_t trailer[4];
    stream.readBytes(trailer, 4);
    const std::uint32_t stored = (std::uint32_t(trailer[0]) << 24) | (std::uint32_t(trailer[1]) << 16) |
                                 (std::uint32_t(trailer[2]) << 8) | trailer[3];
    if (stored != m_adler)
        throw quarn::core::Exception("Stream Adler 32 Checksum error");
}

void InflateDecoder::endBlock(InflateInputStream& stream)
{
    if (m_final)
        finish(stream);
    else
        readBlockHeader(stream);
}

void InflateDecoder::updateAdler(const std::uint8_t* data, std::size_t size)
{
    // zlib's Adler-32: the same sum, computed many bytes at a time.
    m_adler = std::uint32_t(::adler32(m_adler, data, uInt(size)));
}

// Works from m_end, so a caller that keeps the position in a local must write it back first.
// Moving m_summed on makes each byte count once.
void InflateDecoder::sumNewBytes()
{
    updateAdler(m_window.get() + m_summed, m_end - m_summed);
    m_summed = m_end;
}

// Returns true once the end-of-block symbol has been consumed. False means that limit was reached
// or that fewer than eight input bytes are left; the caller tells which by comparing end with
// limit.
bool InflateDecoder::decodeFast(InflateInputStream& stream, std::size_t& end, std::uint32_t& history,
                                std::size_t limit)
{
    // Everything the loop touches lives in locals: stores through the byte
    // pointer would otherwise make the compiler reload members each symbol.
    std::uint64_t bits = stream.m_bits;
    unsigned count = stream.m_bitCount;
    const std::uint8_t* in = stream.m_read;
    const std::uint8_t* const inEnd = stream.m_end;
    std::uint8_t* const buffer = m_window.get();
    std::size_t out = end;
    std::uint32_t seen = history;
    const HuffmanTable& literals = *m_literals;
    const HuffmanTable& distances = *m_distances;
    const std::uint16_t* const literalFast = literals.fastTable();
    const std::uint16_t* const distanceFast = distances.fastTable();
    constexpr std::uint64_t FAST_MASK = (1u << HuffmanTable::FAST_BITS) - 1;
    bool blockEnded = false;
    while (inEnd - in >= 8 && out < limit) {
        // At least 56 bits: enough for the longest length code, distance
        // code and their extra bits. The bits loaded beyond count are the
        // stream's next bytes, so loading them again ORs in the same bits.
        std::uint64_t word;
        // The first stream byte has to land in the lowest bits, which relies on little-endian byte
        // order.
        std::memcpy(&word, in, 8);
        bits |= word << count;
        in += (63 - count) >> 3;
        // With count = 13, in moves (63 - 13) >> 3 = 6 bytes and count becomes 13 + 48 = 61, the
        // same as 13 | 56. One match takes at most 15 + 5 + 15 + 13 = 48 bits.
        count |= 56;

        std::uint16_t entry = literalFast[bits & FAST_MASK];
        unsigned length = entry >> 11;
        unsigned symbol = entry & 0x7FF;
        // A length of 0 marks a code longer than FAST_BITS or one not in use; for the latter
        // decodeLong throws.
        if (length == 0)
            symbol = literals.decodeLong(bits, length);
        bits >>= length;
        count -= length;
        if (symbol < 256) {
            buffer[out++] = std::uint8_t(symbol);
            // Adds one for each byte until WINDOW_SIZE is reached, then stays there.
            seen += seen < WINDOW_SIZE;
            continue;
        }
        if (symbol == 256) {
            blockEnded = true;
            break;
        }
        if (symbol > 285)
            throw quarn::core::Exception("Invalid Huffman Literal Value");
        const unsigned lengthIndex = symbol - 257;
        const unsigned lengthExtra = LENGTH_EXTRA[lengthIndex];
        const unsigned matchLength = LENGTH_BASE[lengthIndex] + unsigned(bits & ((1u << lengthExtra) - 1));
        bits >>= lengthExtra;
        count -= lengthExtra;
        entry = distanceFast[bits & FAST_MASK];
        length = entry >> 11;
        unsigned distanceSymbol = entry & 0x7FF;
        if (length == 0)
            distanceSymbol = distances.decodeLong(bits, length);
        bits >>= length;
        count -= length;
        if (distanceSymbol > 29)
            throw quarn::core::Exception("Invalid Huffman Distance Value");
        const unsigned distanceExtra = DISTANCE_EXTRA[distanceSymbol];
        const unsigned distance = DISTANCE_BASE[distanceSymbol] + unsigned(bits & ((1u << distanceExtra) - 1));
        bits >>= distanceExtra;
        count -= distanceExtra;
        // seen never exceeds out, so this also keeps from inside the buffer.
        if (distance > seen)
            throw quarn::core::Exception("Invalid distance: before the start of the stream");
        std::uint8_t* target = buffer + out;
        const std::uint8_t* from = target - distance;
        // memcpy needs ranges that do not overlap. With distance 2 and length 5 after a, b, the
        // byte loop gives a, b, a, b, a by reading what it has just written.
        if (distance >= matchLength) {
            std::memcpy(target, from, matchLength);
        } else {
            for (unsigned i = 0; i < matchLength; ++i)
                target[i] = from[i];
        }
        out += matchLength;
        seen = std::min<std::uint32_t>(WINDOW_SIZE, seen + matchLength);
    }
    // The stream keeps no bits above its count.
    stream.m_bits = bits & ((std::uint64_t(1) << count) - 1);
    stream.m_bitCount = count;
    stream.m_read = in;
    end = out;
    history = seen;
    return blockEnded;
}

// read calls this when everything has been delivered, so just the history has to survive. The
// state of a block lives in members, which lets it continue in a later batch.
void InflateDecoder::decodeBatch(InflateInputStream& stream)
{
    // Keep the last window of history and make room behind it.
    if (m_end > BUFFER_SIZE - WINDOW_SIZE / 2) {
        // Without this shift a batch could start at limit and produce nothing, and read would loop
        // without end. The three positions move by the same amount and so still mark the same
        // bytes.
        const std::size_t shift = m_end - WINDOW_SIZE;
        std::memmove(m_window.get(), m_window.get() + shift, WINDOW_SIZE);
        m_end -= shift;
        m_read -= shift;
        m_summed -= shift;
    }
    std::uint8_t* const buffer = m_window.get();
    // A match adds at most 258 bytes.
    const std::size_t limit = BUFFER_SIZE - 258;
    // The output position and history live in locals while decoding: stores
    // through the byte pointer would otherwise make the compiler reload them.
    std::size_t end = m_end;
    std::uint32_t history = m_history;
    const auto sync = [&] {
        m_end = end;
        m_history = history;
    };
    while (end < limit && !m_finished) {
        if (m_stored) {
            sync();
            if (m_storedRemaining == 0) {
                m_stored = false;
                sumNewBytes();
                endBlock(stream);
                continue;
            }
            // A stored block larger than the room left goes on in the next batch through
            // m_storedRemaining.
            const std::size_t take = std::min<std::size_t>(m_storedRemaining, limit - end);
            stream.readBytes(buffer + end, take);
            end += take;
            m_storedRemaining = std::uint16_t(m_storedRemaining - take);
            history = std::uint32_t(std::min<std::size_t>(WINDOW_SIZE, history + take));
            continue;
        }
        if (decodeFast(stream, end, history, limit)) {
            // The order matters: sumNewBytes needs the current m_end, and the sum must be complete
            // before endBlock, which may compare it with the trailer.
            sync();
            sumNewBytes();
            endBlock(stream);
            continue;
        }
        if (end >= limit)
            break;
        // Reached when fewer than eight input bytes are buffered. One symbol is taken through the
        // stream's own bit calls, then the loop tries decodeFast again.
        const unsigned symbol = m_literals->decode(stream);
        if (symbol < 256) {
            buffer[end++] = std::uint8_t(symbol);
            history += history < WINDOW_SIZE;
            continue;
        }
        if (symbol == 256) {
            sync();
            sumNewBytes();
            endBlock(stream);
            continue;
        }
        if (symbol > 285)
            throw quarn::core::Exception("Invalid Huffman Literal Value");
        const unsigned lengthIndex = symbol - 257;
        const unsigned length = LENGTH_BASE[lengthIndex] + stream.readBits(LENGTH_EXTRA[lengthIndex]);
        const unsigned distanceSymbol = m_distances->decode(stream);
        if (distanceSymbol > 29)
            throw quarn::core::Exception("Invalid Huffman Distance Value");
        const unsigned distance = DISTANCE_BASE[distanceSymbol] + stream.readBits(DISTANCE_EXTRA[distanceSymbol]);
        if (distance > history)
            throw quarn::core::Exception("Invalid distance: before the start of the stream");
        std::uint8_t* out = buffer + end;
        const std::uint8_t* from = out - distance;
        if (distance >= length) {
            std::memcpy(out, from, length);
        } else {
            // Overlapping copies repeat the bytes just written.
            for (unsigned i = 0; i < length; ++i)
                out[i] = from[i];
        }
        end += length;
        history = std::min<std::uint32_t>(WINDOW_SIZE, history + length);
    }
    // Leaves m_summed equal to m_end, so the next batch can shift the window without losing bytes
    // that are still to be summed.
    sync();
    sumNewBytes();
}

// Returns fewer than n bytes only when the stream has ended. Earlier batches are handed out before
// the trailer is checked, so a checksum error can come after part of the data has been delivered.
std::size_t InflateDecoder::read(InflateInputStream& stream, std::size_t n, std::uint8_t* destination)
{
    std::size_t produced = 0;
    while (produced < n) {
        if (m_read == m_end) {
            if (m_finished)
                break;
            decodeBatch(stream);
            continue;
        }
        const std::size_t take = std::min(n - produced, m_end - m_read);
        std::memcpy(destination + produced, m_window.get() + m_read, take);
        m_read += take;
        produced += take;
    }
    return produced;
}

} // namespace quarn::import
