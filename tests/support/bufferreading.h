#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::test {

// What an importer wrote into a buffer, read back for comparison: every
// float of the vertices, and every index widened to 32 bits.
inline std::vector<float> floatsOf(quarn::graphics::VertexBuffer& buffer)
{
    quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
    const std::size_t count = std::size_t(buffer.getVertexCount()) * buffer.getFormat().getStride() / 4;
    return std::vector<float>(lock.as<float>(), lock.as<float>() + count);
}

inline std::vector<std::uint32_t> indicesOf(quarn::graphics::IndexBuffer& buffer)
{
    quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < buffer.getIndexCount(); ++i)
        out.push_back(quarn::graphics::IndexBuffer::readIndex(lock.data(), buffer.getElementSize(), i));
    return out;
}

} // namespace quarn::test
