#pragma once

#include <cstdint>
#include <memory>

#include "quarn/modules/import/huffmantable.h"
#include "quarn/modules/import/inflateinputstream.h"

namespace quarn::import {

// A zlib stream decoder (deflate with its header and Adler-32 trailer) that
// hands out the decompressed bytes on demand. It decodes ahead into a buffer
// of twice the 32 KiB window, so that back-references copy from contiguous
// bytes; the older half slides out as the buffer fills.
class InflateDecoder
{
public:
    static constexpr std::uint32_t WINDOW_SIZE = 32768;
    static constexpr std::uint32_t BUFFER_SIZE = 2 * WINDOW_SIZE;

    InflateDecoder();
    virtual ~InflateDecoder();
    InflateDecoder(const InflateDecoder&) = delete;
    InflateDecoder& operator=(const InflateDecoder&) = delete;

    // Checks the zlib header and reads the first block header.
    void begin(InflateInputStream& stream);
    // Hands out up to n bytes; fewer only when the final block has ended.
    std::size_t read(InflateInputStream& stream, std::size_t n, std::uint8_t* destination);
    bool isFinished() const { return m_finished; }

    void readBlockHeader(InflateInputStream& stream);
    void readCodeLengths(InflateInputStream& stream);
    // The end of the final block: checks the Adler-32 trailer.
    void finish(InflateInputStream& stream);

private:
    // Decodes until the buffer is nearly full or the stream has finished.
    void decodeBatch(InflateInputStream& stream);
    // Decodes symbols of a compressed block while the chunk holds plenty of
    // bytes, with the bit buffer in locals; true when the block ended.
    bool decodeFast(InflateInputStream& stream, std::size_t& end, std::uint32_t& history, std::size_t limit);
    void endBlock(InflateInputStream& stream);
    void updateAdler(const std::uint8_t* data, std::size_t size);
    void sumNewBytes();

    std::uint32_t m_adler = 1;
    std::unique_ptr<std::uint8_t[]> m_window;
    // Decoded bytes end at m_end; those before m_read were handed out, and
    // those before m_summed went into the Adler-32.
    std::size_t m_end = 0;
    std::size_t m_read = 0;
    std::size_t m_summed = 0;
    // Bytes produced so far, capped at the window size: a distance may not
    // reach before the first byte of the stream.
    std::uint32_t m_history = 0;
    bool m_final = false;
    bool m_finished = false;
    std::uint16_t m_storedRemaining = 0;
    bool m_stored = false;
    std::unique_ptr<HuffmanTable> m_literals;
    std::unique_ptr<HuffmanTable> m_distances;
};

} // namespace quarn::import
