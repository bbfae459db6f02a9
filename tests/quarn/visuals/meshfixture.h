/*
 * Turns plain number tables into meshes and reads buffers back as vectors, so a test can state and
 * compare mesh data without touching memory layouts. The display installed for each test hands out
 * the buffers; the fill and make helpers write under a write lock, and the reading helpers copy
 * out under a read lock. Locks are scoped inside the helpers, so a test can call them one after
 * another on the same buffer.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/objects/mesh.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::visuals::test {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;

// The recording display with plain buffers in memory.
class BufferDisplay : public quarn::test::RecordingDisplay
{
public:
    // The bare pointer passes to the caller; the display keeps no reference to it.
    VertexBuffer* createVertexBuffer(Usage usage) override { return new VertexBuffer(usage); }
    IndexBuffer* createIndexBuffer(Usage usage) override { return new IndexBuffer(usage); }
};

// Installs the buffer display and builds small meshes from float tables.
class MeshFixture : public ::testing::Test
{
protected:
    // Paired with destroyDisplay in TearDown, so every test starts with a fresh display.
    void SetUp() override { quarn::graphics::Display::setInstance(new BufferDisplay); }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }

    // Vertices given as floats in the format's layout (no byte attributes).
    static void fillVertices(VertexBuffer& buffer, const VertexFormat& format, const std::vector<float>& floats)
    {
        buffer.setFormat(format);
        // Floats become bytes, then whole vertices: 12 floats at a stride of 12 give 48 / 12 = 4.
        // A partial vertex at the end is dropped, here and in the copy below.
        const std::uint32_t count = std::uint32_t(floats.size() * 4 / format.getStride());
        buffer.setCount(count);
        // Nothing is locked or copied for an empty table, but the format is set all the same.
        if (count == 0)
            return;
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_WRITE);
        std::memcpy(lock.data(), floats.data(), std::size_t(count) * format.getStride());
    }

    static quarn::core::RefPtr<IndexBuffer> makeIndices(const std::vector<std::uint32_t>& values,
        IndexBuffer::Type type = IndexBuffer::TRIANGLE_LIST, std::uint32_t size = 2)
    {
        // Values are narrowed to the given element size as they are written, so it must be wide
        // enough for the largest one.
        quarn::core::RefPtr<IndexBuffer> buffer = new IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
        buffer->setPrimitiveType(type);
        buffer->setElementSize(size);
        buffer->setCount(std::uint32_t(values.size()));
        if (!values.empty()) {
            quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
            for (std::size_t i = 0; i < values.size(); ++i)
                IndexBuffer::writeIndex(lock.data(), size, std::uint32_t(i), values[i]);
        }
        return buffer;
    }

    // A mesh with the vertices and one sub-mesh per index list.
    static quarn::objects::MeshRefPtr makeMesh(const VertexFormat& format, const std::vector<float>& floats,
        const std::vector<std::vector<std::uint32_t>>& subMeshes, IndexBuffer::Type type = IndexBuffer::TRIANGLE_LIST)
    {
        quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
        quarn::core::RefPtr<VertexBuffer> vertices = new VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
        fillVertices(*vertices, format, floats);
        mesh->setVertexBuffer(vertices.get());
        // Index buffers made here have 2-byte elements. A test that needs another width passes an
        // empty list and adds its own sub-meshes.
        for (const auto& indices : subMeshes)
            mesh->addSubMesh(new quarn::objects::SubMesh(makeIndices(indices, type).get(), nullptr));
        return mesh;
    }

    // Widens each index to 32 bits, so lists compare equal whatever their element size.
    static std::vector<std::uint32_t> indices(IndexBuffer& buffer)
    {
        std::vector<std::uint32_t> out;
        if (buffer.getIndexCount() == 0)
            return out;
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
        for (std::uint32_t i = 0; i < buffer.getIndexCount(); ++i)
            out.push_back(IndexBuffer::readIndex(lock.data(), buffer.getElementSize(), i));
        return out;
    }

    static std::vector<std::uint32_t> subMeshIndices(quarn::objects::Visual& visual, std::size_t subMesh)
    {
        // An out-of-range sub-mesh throws from at() instead of reading past the list.
        return indices(*visual.getSubMeshes().at(subMesh)->getIndexBuffer());
    }

    // Floats of an attribute of a vertex.
    static std::vector<float> attribute(VertexBuffer& buffer, std::uint32_t vertex, quarn::core::Identifier id)
    {
        // Only for attributes of 4-byte floats. With positions and normals the stride is 24 and
        // the normal sits at 12, so the normal of vertex 3 starts at byte 3 * 24 + 12 = 84. The
        // vertex number is not checked.
        const quarn::graphics::VertexAttribute& a = buffer.getFormat().getAttribute(id);
        std::vector<float> out(a.getSize());
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
        std::memcpy(out.data(), lock.data() + std::size_t(vertex) * buffer.getFormat().getStride() + a.getOffset(),
                    out.size() * 4);
        return out;
    }
};

// Inline, so the test files that include this header share one object for each name.
inline const quarn::core::Identifier POSITION = quarn::graphics::VertexAttribute::POSITION.getIdentifier();
inline const quarn::core::Identifier NORMAL = quarn::graphics::VertexAttribute::NORMAL.getIdentifier();
inline const quarn::core::Identifier COLOR = quarn::graphics::VertexAttribute::COLOR.getIdentifier();
inline const quarn::core::Identifier TEXCOORD0 = quarn::graphics::VertexAttribute::TEXTURE_COORD0.getIdentifier();

} // namespace quarn::visuals::test
