/*
 * Walks the nested chunks of an IFF-family stream. parse reads the form header, which fixes the
 * byte order for the sizes that follow, and offers the form to handleChunk; parseSubChunks then
 * does the same for the children and calls itself for a chunk whose handler asks to descend. A
 * handler's false travels up through all levels and ends the walk.
 */
#include "quarn/io/iffparser.h"

#include "quarn/io/binaryio.h"

namespace quarn::io {

namespace {

std::int32_t offsetOf(std::istream& stream)
{
    return static_cast<std::int32_t>(static_cast<std::streamoff>(stream.tellg()));
}

} // namespace

BinaryParser::~BinaryParser() = default;

std::uint32_t IFFParser::readSize(std::istream& stream) const
{
    std::uint32_t size = readValue<std::uint32_t>(stream);
    // Sizes are read in machine order and the bytes then reversed: on a little-endian machine the
    // file bytes 00 00 01 00 read as 0x00010000 and become 0x100, or 256.
    if (m_msbFirst)
        size = (size >> 24) | ((size >> 8) & 0xFF00u) | ((size << 8) & 0xFF0000u) | (size << 24);
    return size;
}

bool IFFParser::parse(std::istream& stream)
{
    std::uint32_t header = readValue<std::uint32_t>(stream);
    if (header == tag("FORM") || header == tag("FOR4") || header == tag("RIFX"))
        m_msbFirst = true;
    else if (header == tag("RIFF"))
        m_msbFirst = false;
    else
        return false;
    std::uint32_t size = readSize(stream);
    std::uint32_t formType = readValue<std::uint32_t>(stream);
    // A form too small to hold its own type is no form at all.
    if (formType == 0 || size < 4)
        return false;
    bool descend = true;
    // The form's size counts the four bytes of its type, so 100 leaves 96 for the children.
    // Nothing seeks back after this call, so a handler that descends must leave the stream at the
    // first child.
    if (!handleChunk(stream, formType, size - 4, 0, descend))
        return false;
    return descend ? parseSubChunks(stream, size - 4, formType, 1) : true;
}

bool IFFParser::parseSubChunks(std::istream& stream, std::uint32_t size, std::uint32_t parentId)
{
    return parseSubChunks(stream, size, parentId, 1);
}

bool IFFParser::parseSubChunks(std::istream& stream, std::uint32_t size, std::uint32_t parentId, int depth)
{
    if (stream.fail() || stream.bad())
        return true;
    if (depth > MAX_DEPTH)
        throw ContentException("IFF chunks nested too deeply", offsetOf(stream), QUARN_SOURCE_POSITION);
    const std::streamoff start = stream.tellg();
    const std::streamoff end = start + std::streamoff(size);
    while (stream.peek() != std::istream::traits_type::eof()) {
        const std::streamoff chunk = stream.tellg();
        std::uint32_t id = readValue<std::uint32_t>(stream);
        std::uint32_t chunkSize = readSize(stream);
        const std::streamoff body = chunk + 8;
        const std::streamoff bodyEnd = body + std::streamoff(chunkSize);
        // Chunks are padded to an even length: one at 100 with size 5 has its body at 108, ends at
        // 113 and is followed at 114. The 64-bit offsets keep a huge size from wrapping round.
        const std::streamoff next = bodyEnd + std::streamoff(chunkSize & 1);
        // A parent's size bounds its children; only the padding byte of the
        // last child may lie outside, as some writers leave it uncounted.
        if (bodyEnd > end)
            throw ContentException("IFF chunk runs past the end of its parent",
                                   static_cast<std::int32_t>(chunk), QUARN_SOURCE_POSITION);
        bool descend = false;
        if (!handleChunk(stream, id, chunkSize, parentId, descend))
            return false;
        // A handler may read less than the body, or nothing, because the walk seeks to the next
        // chunk itself.
        if (stream.fail() || stream.bad() || stream.tellg() > next)
            throw IOException("IFF parser read beyond end of chunk", std::string(), QUARN_SOURCE_POSITION);
        if (descend) {
            // Goes back to the start of the body, so the handler may look into it before it asks
            // to descend.
            stream.seekg(body);
            if (!parseSubChunks(stream, chunkSize, id, depth + 1))
                return false;
        }
        if (next >= end)
            return true;
        // A child walk may have stopped at the end of the stream; its flags must go before the
        // seek.
        stream.clear();
        if (!stream.seekg(next))
            throw FileReadException(QUARN_SOURCE_POSITION);
    }
    return true;
}

} // namespace quarn::io
