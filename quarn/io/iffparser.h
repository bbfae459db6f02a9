#pragma once

#include <cstdint>
#include <istream>

namespace quarn::io {

class BinaryParser
{
public:
    virtual ~BinaryParser();
};

// Walks IFF-family files (FORM, FOR4, RIFX with sizes most significant byte
// first; RIFF least significant first) and hands each chunk to handleChunk.
class IFFParser : public BinaryParser
{
public:
    // Chunks nested deeper than this are refused as malformed.
    static constexpr int MAX_DEPTH = 32;

    bool parse(std::istream& stream);
    bool parseSubChunks(std::istream& stream, std::uint32_t size, std::uint32_t parentId);

    // The tag as it lies in the file, read in the machine's order.
    static constexpr std::uint32_t tag(const char (&text)[5])
    {
        return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
               std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
    }

protected:
    // Called with the stream at the chunk's body; returning false ends the
    // walk. Setting descend walks the body as chunks afterwards.
    virtual bool handleChunk(std::istream& stream, std::uint32_t id, std::uint32_t size, std::uint32_t parentId,
                             bool& descend) = 0;

    bool isMsbFirst() const { return m_msbFirst; }

private:
    std::uint32_t readSize(std::istream& stream) const;
    bool parseSubChunks(std::istream& stream, std::uint32_t size, std::uint32_t parentId, int depth);

    bool m_msbFirst = false;
};

} // namespace quarn::io
