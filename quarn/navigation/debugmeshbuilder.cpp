/*
 * Fills meshes for the navigation debug visuals: one static vertex buffer, then index runs drawn
 * over it, each with the shader it is given. The vertices must be set first, because a sub-mesh
 * checks its indices against the vertex buffer the mesh holds at that moment. Missing buffers and
 * bad indices are reported by exceptions, while empty input gives buffers with a count of zero.
 */
#include "quarn/navigation/debugmeshbuilder.h"

#include <string>

#include "quarn/core/exception.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexiterator.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"

namespace quarn::navigation {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexFormat;

void setDebugVertices(quarn::objects::Mesh& mesh, const std::vector<quarn::math::Vector>& positions, bool colored)
{
    quarn::graphics::VertexBuffer* buffer = mesh.getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    if (!buffer)
        throw quarn::core::Exception("No display to create a vertex buffer");
    buffer->setFormatFlags(colored ? VertexFormat::VF_POSITION | VertexFormat::VF_COLOR : std::uint32_t(VertexFormat::VF_POSITION));
    buffer->setCount(std::uint32_t(positions.size()));
    // The count is set even for an empty list, so a mesh filled before does not keep its old
    // count; there is just nothing to lock and write.
    if (positions.empty())
        return;
    quarn::graphics::VertexIterator it(*buffer, quarn::core::BufferBase::LOCK_WRITE);
    for (const quarn::math::Vector& p : positions) {
        it.setPosition(p.x, p.y, p.z);
        if (colored)
            it.setColor(1.0f, 0.0f, 0.0f, 1.0f);
        it.next();
    }
}

void addDebugSubMesh(quarn::objects::Mesh& mesh, IndexBuffer::Type type, const std::vector<std::uint32_t>& indices,
                     quarn::graphics::Shader* shader)
{
    const std::uint32_t vertexCount = mesh.getVertexBuffer() ? mesh.getVertexBuffer()->getVertexCount() : 0;
    // All indices are checked before the sub-mesh is created, so a bad one leaves the mesh
    // unchanged. Without a vertex buffer the count is zero and any index throws.
    for (std::uint32_t index : indices)
        if (index >= vertexCount)
            throw quarn::core::Exception("Index " + std::to_string(index) + " out of range of " +
                                         std::to_string(vertexCount) + " vertices");
    quarn::objects::SubMesh* subMesh = mesh.createSubMesh(shader, DisplayBuffer::USAGE_STATIC_DRAW);
    IndexBuffer* buffer = subMesh->getIndexBuffer();
    if (!buffer)
        throw quarn::core::Exception("No display to create an index buffer");
    // With 65535 vertices the highest index is 65534 and two bytes do; from 65536 vertices on four
    // are used, so 0xFFFF never appears as a two-byte index.
    const std::uint32_t size = vertexCount > 65535 ? 4 : 2;
    buffer->setPrimitiveType(type);
    buffer->setElementSize(size);
    buffer->setCount(std::uint32_t(indices.size()));
    if (indices.empty())
        return;
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
    for (std::size_t i = 0; i < indices.size(); ++i)
        IndexBuffer::writeIndex(lock.data(), size, std::uint32_t(i), indices[i]);
}

quarn::graphics::Shader* createLineShader()
{
    auto* shader = new quarn::graphics::Shader;
    quarn::graphics::FillState* fill = shader->getOrCreateFillState();
    fill->setLineWidth(3.0f);
    fill->setLineSmooth(true);
    return shader;
}

} // namespace quarn::navigation
