/*
 * Turns the three triangle layouts of an index buffer into plain corner triples. The drawn indices
 * are first gathered into a list, then the list is read as a strip, a fan or separate triangles,
 * and each triple passes one range check before it reaches visit.
 */
#include "quarn/objects/trianglewalk.h"

#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"

namespace quarn::objects {

using quarn::graphics::IndexBuffer;
using quarn::graphics::PrimitiveTypeContainer;

void walkTriangles(IndexBuffer& indices, std::uint32_t vertexCount,
    const std::function<void(std::uint32_t, std::uint32_t, std::uint32_t)>& visit)
{
    const std::int32_t type = indices.getPrimitiveType();
    if (!PrimitiveTypeContainer::isTriangleType(type))
        return;
    std::vector<std::uint32_t> list;
    const std::uint32_t total = indices.getIndexCount();
    const std::uint32_t start = indices.getStart();
    const std::int32_t range = indices.getRangeCount();
    if (indices.getSizeInBytes() > 0) {
        const std::uint32_t end = range < 0 ? total : std::min<std::uint32_t>(total, start + std::uint32_t(range));
        // The lock ends with this block, so visit runs when the index buffer is no longer locked
        // here.
        quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_READ);
        const auto* data = lock.as<std::uint8_t>();
        for (std::uint32_t i = start; i < end; ++i)
            list.push_back(IndexBuffer::readIndex(data, indices.getElementSize(), i));
    } else if (range >= 0) {
        // Without index data a range set on the buffer names vertices
        // directly; a buffer with neither names no triangle.
        const std::uint32_t end = std::min<std::uint32_t>(vertexCount, start + std::uint32_t(range));
        for (std::uint32_t i = start; i < end; ++i)
            list.push_back(i);
    }
    auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // A single corner out of range drops the whole triangle; the ones after it are still
        // handed out.
        if (a < vertexCount && b < vertexCount && c < vertexCount)
            visit(a, b, c);
    };
    const std::size_t n = list.size();
    if (type == PrimitiveTypeContainer::TRIANGLE_STRIP) {
        // Odd triangles swap their first two corners to keep one winding: indices 0,1,2,3 give
        // (0,1,2) and (2,1,3).
        for (std::size_t i = 2; i < n; ++i) {
            if (i % 2 == 0)
                emit(list[i - 2], list[i - 1], list[i]);
            else
                emit(list[i - 1], list[i - 2], list[i]);
        }
    } else if (type == PrimitiveTypeContainer::TRIANGLE_FAN) {
        // Indices 0,1,2,3 give (0,1,2) and (0,2,3).
        for (std::size_t i = 2; i < n; ++i)
            emit(list[0], list[i - 1], list[i]);
    } else {
        // Starting at the third index drops one or two left over at the end.
        for (std::size_t i = 2; i < n; i += 3)
            emit(list[i - 2], list[i - 1], list[i]);
    }
}

} // namespace quarn::objects
