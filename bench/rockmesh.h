/*
 * Copies a sphere's arrays into a new vertex buffer and a new index buffer, then joins the two in
 * a mesh with a single submesh. Each buffer gets its layout and count first and is filled under a
 * write lock whose scope ends before the mesh is built.
 */
#pragma once
// A sphere mesh as a rock's visual: positions scaled by `radius`, the
// unscaled positions as normals, (x, z) as the one texture set, and one
// list of 4-byte indices.
#include <cstdint>
#include <cstring>

#include "bench/spheremesh.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"

namespace quarnbench {

// Expects positions of unit length, since they go in as normals without being normalized. With
// radius 2, (0, 1, 0) becomes position (0, 2, 0) with normal (0, 1, 0).
inline quarn::objects::MeshRefPtr rockMesh(const SphereMesh& s, float radius)
{
    using quarn::graphics::IndexBuffer;
    using quarn::graphics::VertexBuffer;
    using quarn::graphics::VertexFormat;
    const VertexFormat format(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL | VertexFormat::textureCountFlags(1));
    quarn::core::RefPtr<VertexBuffer> vertices = new VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    vertices->setFormat(format);
    vertices->setCount(std::uint32_t(s.positions.size()));
    {
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
        for (std::size_t v = 0; v < s.positions.size(); ++v) {
            // Stride and offsets come from the format, so the loop holds whatever order the slots
            // have.
            std::uint8_t* at = lock.data() + v * format.getStride();
            const float p[3] = {s.positions[v][0] * radius, s.positions[v][1] * radius, s.positions[v][2] * radius};
            std::memcpy(at + format.getOffset(VertexFormat::SLOT_POSITION), p, 12);
            std::memcpy(at + format.getOffset(VertexFormat::SLOT_NORMAL), s.positions[v].data(), 12);
            // Dropping y gives mirrored points the same coordinates: (0.6, 0.8, 0) and (0.6, -0.8,
            // 0) both get (0.6, 0).
            const float uv[2] = {s.positions[v][0], s.positions[v][2]};
            std::memcpy(at + format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0), uv, 8);
        }
    }
    quarn::core::RefPtr<IndexBuffer> indices = new IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    indices->setElementSize(4);
    // Counts indices, three to a triangle.
    indices->setCount(std::uint32_t(s.indices.size()));
    {
        quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        // A raw copy, so the source indices must be 4 bytes wide like the element size above.
        std::memcpy(lock.data(), s.indices.data(), s.indices.size() * 4);
    }
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    mesh->setVertexBuffer(vertices.get());
    mesh->addSubMesh(new quarn::objects::SubMesh(indices.get(), nullptr));
    return mesh;
}

} // namespace quarnbench
