#pragma once

#include <cstdint>

#include "quarn/core/memory/iteratort.h"
#include "quarn/graphics/indexbuffer.h"

namespace quarn::graphics {

using IndexIteratorBase = quarn::core::IteratorT<IndexBuffer, std::uint8_t>;

// Walks the indices of a locked index buffer, one index a step. The range of
// the buffer is not applied: the iterator covers every index.
class IndexIterator : public IndexIteratorBase
{
public:
    // Locks the whole buffer for reading.
    explicit IndexIterator(IndexBuffer& buffer);
    IndexIterator(IndexBuffer& buffer, int lockMode);

    void unlockBuffer();

    std::uint32_t getValue() const { return getValue(0); }
    // The index offset indices after the current one.
    std::uint32_t getValue(std::int32_t offset) const;
    void setValue(std::int32_t offset, std::uint32_t value);

    // Indices from the current one to the end.
    std::uint32_t remaining() const;

private:
    const std::uint8_t* m_endOfIndices = nullptr;
};

// Walks the triangles of a triangle list, strip or fan, skipping degenerate
// ones and keeping the winding of strips.
class PrimitiveIterator : public IndexIterator
{
public:
    explicit PrimitiveIterator(IndexBuffer& buffer);

    // Reads the current triangle into the output, advancing past degenerate
    // ones. When the walk reaches the end the output may hold a degenerate
    // triangle: test atEnd() before using it. Points and lines leave the
    // output unchanged.
    void next(std::uint32_t triangle[3]);
    // Moves to the next primitive and flips the strip parity.
    void advance();

    bool isOddParity() const { return m_odd; }

private:
    // Whether the current triangle lies inside the buffer; sets the end when not.
    bool readTriangle(std::uint32_t triangle[3]);

    PrimitiveTypeContainer::Type m_type;
    std::uint32_t m_step;
    const std::uint8_t* m_first;
    bool m_odd = false;
};

} // namespace quarn::graphics
