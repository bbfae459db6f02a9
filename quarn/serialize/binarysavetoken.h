#pragma once

#include <string>
#include <vector>

#include "quarn/serialize/savetoken.h"

namespace quarn::serialize {

// Writes the chunk tree as a binary file, little-endian without padding.
class BinarySaveToken : public SaveToken
{
public:
    void write(std::ostream& out, const quarn::reflect::Value& value) override;
    void writePOD(std::ostream& out, const void* data, unsigned count, const PODLayout& layout) override;
    void openChunkImpl(std::ostream& out, const Chunk& chunk) override;
    void closeChunk(std::ostream& out, const Chunk& chunk) override;

private:
    // Where the size field of each open chunk begins.
    std::vector<std::streamoff> m_positions;
    // The attribute bytes each open chunk was written with, by depth.
    std::vector<std::string> m_openAttributes;
    // Reused byte buffers, so writing a chunk allocates nothing.
    std::string m_scratch;
    std::string m_current;
};

void writeChunkAttributes(std::ostream& out, const Chunk& chunk);

} // namespace quarn::serialize
