/*
 * Gathers coloured line vertices on the CPU and turns them into a vertex and index buffer for
 * drawing. Two lists keep the halves apart: new vertices go to m_collecting, while updateMesh
 * reads m_shown alone. The commit between them swaps the lists and marks the mesh dirty, so
 * vertices added after a commit stay out of the buffers until the next one.
 */
#include "quarn/modules/bullet/bulletdebuglines.h"

#include "quarn/graphics/colorcomponenttobyte.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"

namespace quarn::bullet {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::DisplayBufferLock;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexFormat;

BulletDebugLines::BulletDebugLines()
{
    quarn::graphics::Shader* shader = getOrCreateShader();
    if (auto* fill = shader->getOrCreateFillState())
        fill->setMode(quarn::graphics::FillState::FILL_WIREFRAME);
    if (auto* light = shader->getOrCreateLightState())
        light->setEnabled(false);
    if (auto* depth = shader->getOrCreateDepthBufferState())
        depth->setEnabled(false);
}

void BulletDebugLines::addVertex(const quarn::math::Vector& position, const quarn::graphics::Color& color)
{
    // Two calls in a row make one line, so callers must add vertices in pairs.
    m_collecting.push_back(LineVertex{position, color});
}

void BulletDebugLines::commit()
{
    // The swap copies no vertices. Clearing then drops the previously shown lines but keeps their
    // storage for the next collection.
    m_shown.swap(m_collecting);
    m_collecting.clear();
    raiseFlag(FLAG_MESH_DIRTY);
    notifyChange();
}

void BulletDebugLines::updateMesh()
{
    auto* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_DYNAMIC_DRAW);
    if (!vertices)
        return;
    // The format has to be set before the stride and offsets are read below, since they depend on
    // it.
    vertices->setFormatFlags(VertexFormat::VF_POSITION | VertexFormat::VF_COLOR | VertexFormat::VF_COLOR_ALPHA);
    const auto count = static_cast<std::uint32_t>(m_shown.size());
    // A count of zero is set as well, so that an empty commit removes the old lines.
    vertices->setCount(count);
    if (count > 0) {
        const VertexFormat& format = vertices->getFormat();
        const std::uint32_t stride = format.getStride();
        const std::uint32_t positionAt = format.getOffset(VertexFormat::SLOT_POSITION);
        const std::uint32_t colorAt = format.getOffset(VertexFormat::SLOT_COLOR);
        DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
        for (std::uint32_t i = 0; i < count; ++i) {
            // The index is widened before multiplying, so the byte offset can't wrap at 32 bits.
            // With a stride of 16 and the colour at 12, vertex 2 would start at byte 32 and its
            // colour at 44.
            std::uint8_t* vertex = lock.data() + std::size_t(i) * stride;
            auto* p = reinterpret_cast<float*>(vertex + positionAt);
            p[0] = m_shown[i].position.x;
            p[1] = m_shown[i].position.y;
            p[2] = m_shown[i].position.z;
            const quarn::graphics::Color& c = m_shown[i].color;
            std::uint8_t* rgba = vertex + colorAt;
            rgba[0] = quarn::graphics::colorComponentToByte(c.r);
            rgba[1] = quarn::graphics::colorComponentToByte(c.g);
            rgba[2] = quarn::graphics::colorComponentToByte(c.b);
            rgba[3] = quarn::graphics::colorComponentToByte(c.a);
        }
    }
    // The submesh is created on the first update and reused afterwards.
    if (getSubMeshes().empty())
        createSubMesh(nullptr, DisplayBuffer::USAGE_DYNAMIC_DRAW);
    IndexBuffer* indices = indexBuffer();
    if (!indices)
        return;
    indices->setPrimitiveType(IndexBuffer::LINE_LIST);
    // The argument is the largest index, not the count: 300 vertices need indices up to 299. Zero
    // is handled apart because 0 - 1 would wrap around in unsigned arithmetic.
    indices->fitIndexSize(count ? count - 1 : 0);
    indices->setCount(count);
    if (count > 0) {
        DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        // Vertices aren't shared, so index i is simply i and the list draws 0-1, 2-3 and so on.
        for (std::uint32_t i = 0; i < count; ++i)
            IndexBuffer::writeIndex(lock.data(), indices->getElementSize(), i, i);
    }
}

} // namespace quarn::bullet
