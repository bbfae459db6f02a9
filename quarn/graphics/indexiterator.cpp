/*
 * Reads and writes single indices of a locked index buffer and assembles triangles from them.
 * PrimitiveIterator builds on IndexIterator: next() loads the triangle at the current position and
 * stays on it, so the caller moves on with advance() before calling next() again. The first
 * triangle takes three indices; in strips and fans later ones add one and look back for the rest,
 * which ties the reading to m_first and the parity flag.
 */
#include "quarn/graphics/indexiterator.h"

#include <algorithm>

namespace quarn::graphics {

IndexIterator::IndexIterator(IndexBuffer& buffer) : IndexIterator(buffer, quarn::core::BufferBase::LOCK_READ) {}

IndexIterator::IndexIterator(IndexBuffer& buffer, int lockMode)
    : IndexIteratorBase(buffer, lockMode, 0, buffer.getIndexCount()),
      m_endOfIndices(getPosition() + std::size_t(buffer.getIndexCount()) * getElementSize())
{
}

void IndexIterator::unlockBuffer()
{
    // The base becomes an empty iterator, and the end pointer is cleared with it so that it does
    // not outlast the lock.
    static_cast<IndexIteratorBase&>(*this) = IndexIteratorBase();
    m_endOfIndices = nullptr;
}

std::uint32_t IndexIterator::getValue(std::int32_t offset) const
{
    return IndexBuffer::readIndex(getPosition() + std::ptrdiff_t(offset) * getElementSize(), getElementSize(), 0);
}

void IndexIterator::setValue(std::int32_t offset, std::uint32_t value)
{
    IndexBuffer::writeIndex(getPosition() + std::ptrdiff_t(offset) * getElementSize(), getElementSize(), 0, value);
}

std::uint32_t IndexIterator::remaining() const
{
    const std::uint8_t* position = getPosition();
    // This test also keeps the subtraction below from going negative and wrapping to a huge count.
    if (!position || position >= m_endOfIndices)
        return 0;
    return static_cast<std::uint32_t>((m_endOfIndices - position) / getElementSize());
}

PrimitiveIterator::PrimitiveIterator(IndexBuffer& buffer)
    : IndexIterator(buffer), m_type(buffer.getPrimitiveType()),
      m_step(buffer.getElementSize() * PrimitiveTypeContainer::indicesPerPrimitive(buffer.getPrimitiveType())),
      m_first(getPosition())
{
}

bool PrimitiveIterator::readTriangle(std::uint32_t triangle[3])
{
    const bool atFirst = getPosition() == m_first;
    // A list triangle, or the first of any kind, reads three indices from
    // the current one; strips and fans end on the current one. A trailing
    // partial triangle is never read.
    const std::uint32_t needed = atFirst || m_type == PrimitiveTypeContainer::TRIANGLE_LIST ? 3 : 1;
    // Moving to the end makes atEnd() true, so loops stop on leftovers: a list of 7 indices gives
    // two triangles and skips the last index.
    if (remaining() < needed) {
        *this += remaining();
        return false;
    }
    if (atFirst || m_type == PrimitiveTypeContainer::TRIANGLE_LIST) {
        for (int i = 0; i < 3; ++i)
            triangle[i] = getValue(i);
    } else if (m_type == PrimitiveTypeContainer::TRIANGLE_STRIP) {
        // Strip 5 6 7 8 gives 5,6,7 and then, on odd parity, 8,7,6, so both face the same way.
        if (m_odd) {
            triangle[0] = getValue(0);
            triangle[1] = getValue(-1);
            triangle[2] = getValue(-2);
        } else {
            triangle[0] = getValue(-2);
            triangle[1] = getValue(-1);
            triangle[2] = getValue(0);
        }
    } else {
        // A fan shares its first index: 5 6 7 8 gives 5,6,7 and then 5,7,8.
        triangle[0] = IndexBuffer::readIndex(m_first, getElementSize(), 0);
        triangle[1] = getValue(-1);
        triangle[2] = getValue(0);
    }
    return true;
}

void PrimitiveIterator::next(std::uint32_t triangle[3])
{
    if (!PrimitiveTypeContainer::isTriangleType(m_type))
        return;
    while (!atEnd()) {
        std::uint32_t candidate[3];
        if (!readTriangle(candidate))
            return;
        for (int i = 0; i < 3; ++i)
            triangle[i] = candidate[i];
        if (triangle[0] != triangle[1] && triangle[1] != triangle[2] && triangle[0] != triangle[2])
            return;
        // Skipped triangles go through advance() too, since each one still flips the strip parity.
        advance();
    }
}

void PrimitiveIterator::advance()
{
    // After the first triangle of a strip the position is on the fourth index, the last corner of
    // the second triangle.
    const std::uint32_t indices = getPosition() == m_first ? 3 : m_step / getElementSize();
    *this += std::min(indices, remaining());
    m_odd = !m_odd;
}

} // namespace quarn::graphics
