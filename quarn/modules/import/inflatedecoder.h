#pragma once

#include <cstdint>
#include <memory>

#include "quarn/modules/import/huffmantable.h"
#include "quarn/modules/import/inflateinputstream.h"

namespace quarn::import {

// A zlib stream decoder (deflate with its header and Adler-32 trailer) that
// hands out the decompressed bytes on demand, keeping only the 32 KiB window.
class InflateDecoder
{
public:
    static constexpr std::uint32_t WINDOW_SIZE = 32768;

    InflateDecoder();
    virtual ~InflateDecoder();
    InflateDecoder(const InflateDecoder&) = delete;
    InflateDecoder& operator=(const InflateDecoder&) = delete;

    // Checks the zlib header and reads the first block header.
    void begin(InflateInputStream& stream);
    // Produces up to n bytes; fewer only when the final block has ended.
    std::size_t read(InflateInputStream& stream, std::size_t n, std::uint8_t* destination);
    bool isFinished() const { return m_finished; }

    void readBlockHeader(InflateInputStream& stream);
    void readCodeLengths(InflateInputStream& stream);
    // The end of the final block: checks the Adler-32 trailer.
    void finish(InflateInputStream& stream);

private:
    void endBlock(InflateInputStream& stream);
    void decodeMatch(InflateInputStream& stream, unsigned symbol);
    void updateAdler(const std::uint8_t* data, std::size_t size);

    std::uint32_t m_adler = 1;
    std::unique_ptr<std::uint8_t[]> m_window;
    std::uint32_t m_windowPosition = 0;
    // Bytes produced so far, capped at the window size: a distance may not
    // reach before the first byte of the stream.
    std::uint32_t m_history = 0;
    std::uint32_t m_copyDistance = 0;
    std::uint32_t m_copyLength = 0;
    bool m_final = false;
    bool m_finished = false;
    std::uint16_t m_storedRemaining = 0;
    bool m_stored = false;
    std::unique_ptr<HuffmanTable> m_literals;
    std::unique_ptr<HuffmanTable> m_distances;
};

} // namespace quarn::import
