#include "quarn/modules/fx/teapot.h"

#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/vector.h"
#include "quarn/modules/fx/teapotdata.h"

namespace quarn::fx {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Vector;

namespace {

// Each vertex gets the normalised sum of the area-weighted normals of its
// triangles; a vertex of no triangle keeps a zero normal.
std::vector<Vector> vertexNormals()
{
    std::vector<Vector> normals(teapot::VERTEX_COUNT, Vector(0.0f, 0.0f, 0.0f, 0.0f));
    for (std::uint32_t i = 0; i + 2 < teapot::INDEX_COUNT; i += 3) {
        const std::uint16_t* t = &teapot::INDICES[i];
        const Vector a(teapot::VERTICES[t[0]][0], teapot::VERTICES[t[0]][1], teapot::VERTICES[t[0]][2]);
        const Vector b(teapot::VERTICES[t[1]][0], teapot::VERTICES[t[1]][1], teapot::VERTICES[t[1]][2]);
        const Vector c(teapot::VERTICES[t[2]][0], teapot::VERTICES[t[2]][1], teapot::VERTICES[t[2]][2]);
        const Vector n = (b - a).cross(c - a);
        for (int k = 0; k < 3; ++k)
            normals[t[k]] += n;
    }
    for (Vector& n : normals)
        if (n.length() > 0.0f)
            n.normalize();
    return normals;
}

} // namespace

void Teapot::updateMesh()
{
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    if (!buffer)
        return;
    buffer->setFormatFlags(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL);
    buffer->setCount(teapot::VERTEX_COUNT);
    const VertexFormat format = buffer->getFormat();
    const std::vector<Vector> normals = vertexNormals();
    {
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
        std::uint8_t* vertex = lock.data();
        for (std::uint32_t i = 0; i < teapot::VERTEX_COUNT; ++i, vertex += format.getStride()) {
            auto* position = reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_POSITION));
            auto* normal = reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_NORMAL));
            for (int k = 0; k < 3; ++k)
                position[k] = teapot::VERTICES[i][k];
            normal[0] = normals[i].x;
            normal[1] = normals[i].y;
            normal[2] = normals[i].z;
        }
    }

    quarn::graphics::IndexBuffer* indices = getOrCreateIndexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    if (!indices)
        return;
    indices->setElementSize(2);
    indices->setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
    indices->setCount(teapot::INDEX_COUNT);
    quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
    for (std::uint32_t i = 0; i < teapot::INDEX_COUNT; ++i)
        quarn::graphics::IndexBuffer::writeIndex(lock.data(), 2, i, teapot::INDICES[i]);
}

} // namespace quarn::fx
