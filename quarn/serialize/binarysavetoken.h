#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "quarn/serialize/memoryoutputbuffer.h"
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
    void openPreparedChunk(std::ostream& out, const Chunk& chunk, std::string& prepared) override;
    void closePreparedChunk(std::ostream& out, const Chunk& chunk) override;
    void openNumberedChunk(std::ostream& out, const Chunk& chunk, std::string& prepared) override;

    // Saves the file into memory, where sizes are patched in place without a
    // seek, and hands it to the stream in one write.
    void saveThroughMemory(std::ostream& out, Serializer& rootSerializer, const quarn::reflect::Value& root);

private:
    bool inMemory(const std::ostream& out) const { return out.rdbuf() == &m_buffer; }
    // Appends a plain number, flag or string to the buffer; false for other values.
    bool writeFast(const quarn::reflect::Value& value);

    MemoryOutputBuffer m_buffer;
    std::ostream m_memory{&m_buffer};
    // Where the size field of each open chunk begins.
    std::vector<std::streamoff> m_positions;
    // The attribute bytes each open chunk was written with, by depth.
    std::vector<std::string> m_openAttributes;
    // The attributes themselves, by depth, so that an unchanged list is
    // recognised at closing without encoding it again.
    std::vector<std::vector<Chunk::Attribute>> m_openLists;
    // Reused byte buffers, so writing a chunk allocates nothing.
    std::string m_scratch;
    std::string m_current;
};

void writeChunkAttributes(std::ostream& out, const Chunk& chunk);

} // namespace quarn::serialize
