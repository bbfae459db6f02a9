/*
 * Copies a constant model into a vertex and an index buffer and has the normals computed from its
 * triangles. Positions and indices must both be in place, and both locks released, before the
 * normals are calculated, so that step comes last.
 */
#include "quarn/modules/fx/teapot.h"

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/fx/teapotdata.h"

namespace quarn::fx {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::VertexFormat;

void Teapot::updateMesh()
{
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    if (!buffer)
        return;
    // Format and count come before the lock because together they determine how much storage the
    // loop can write.
    buffer->setFormatFlags(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL);
    buffer->setCount(teapot::VERTEX_COUNT);
    const VertexFormat format = buffer->getFormat();
    {
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
        std::uint8_t* vertex = lock.data();
        for (std::uint32_t i = 0; i < teapot::VERTEX_COUNT; ++i, vertex += format.getStride()) {
            auto* position = reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_POSITION));
            for (int k = 0; k < 3; ++k)
                position[k] = teapot::VERTICES[i][k];
        }
    }

    quarn::graphics::IndexBuffer* indices = getOrCreateIndexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    if (!indices)
        return;
    // Two bytes are enough for 270 vertices, where one byte would end at 255. The 1401 indices
    // form 467 triangles.
    indices->setElementSize(2);
    indices->setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
    indices->setCount(teapot::INDEX_COUNT);
    {
        // The inner scope ends this lock before the normals are calculated.
        quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        for (std::uint32_t i = 0; i < teapot::INDEX_COUNT; ++i)
            quarn::graphics::IndexBuffer::writeIndex(lock.data(), 2, i, teapot::INDICES[i]);
    }
    // The same normals as any other visual gets from its triangles.
    calculateNormals();
}

} // namespace quarn::fx
