#pragma once

#include <array>
#include <cstdint>

#include "quarn/core/memory/iteratort.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::graphics {

using VertexIteratorBase = quarn::core::IteratorT<VertexBuffer, std::uint8_t>;

// Walks the vertices of a locked vertex buffer and writes the fixed-function
// attributes through the format's offset slots. A setter writes only into
// an attribute the format has, and never more bytes than it holds.
class VertexIterator : public VertexIteratorBase
{
public:
    // Locks the whole buffer for reading.
    explicit VertexIterator(VertexBuffer& buffer);
    VertexIterator(VertexBuffer& buffer, int lockMode);

    // Ends the lock now rather than at destruction.
    void unlockBuffer();
    void next() { ++*this; }

    void setPosition(float x, float y, float z);
    void setNormal(float x, float y, float z);
    void setTextureCoord(int set, float u, float v);
    // Each component clamped to 0..1 and scaled to a byte.
    void setColor(float r, float g, float b, float a);

    const VertexFormat* getFormat() const { return m_format; }
    // The current vertex's bytes of an attribute slot; null when the format
    // lacks the attribute.
    std::uint8_t* slot(int slot) const;

    // 255 at 1 and above, 0 at 0 and below, floor(256 c) between.
    static std::uint8_t colorByte(float c);

private:
    void write(int slot, const void* bytes, std::uint32_t size);

    const VertexFormat* m_format;
    // Bytes of the attribute in each offset slot; 0 where it is missing.
    std::array<std::uint8_t, VertexFormat::SLOT_COUNT> m_slotBytes{};
};

} // namespace quarn::graphics
