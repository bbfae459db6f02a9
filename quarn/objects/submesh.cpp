/*
 * Keeps a sphere around the vertices that one sub-mesh draws and recomputes it only on demand. A
 * change in a buffer it listens to just sets m_boundsDirty; the next boundingSphere call sees the
 * flag, or a vertex buffer other than the last one, and runs updateBounds. The vertex buffer the
 * sphere came from stays referenced in m_boundsSource until another replaces it,
 * releaseBoundsSource is called or the sub-mesh goes away.
 */
#include "quarn/objects/submesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"

namespace quarn::objects {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Vector;

SubMesh::SubMesh() = default;

SubMesh::SubMesh(const SubMesh& other)
    : quarn::core::RefCounted(other), quarn::graphics::DisplayBufferListener(other),
      m_indexBuffer(other.m_indexBuffer), m_material(other.m_material),
      m_boundingSphereCenter(other.m_boundingSphereCenter), m_boundingSphereRadius(other.m_boundingSphereRadius),
      m_boundsDirty(other.m_boundsDirty), m_boundsKnown(other.m_boundsKnown), m_hidden(other.m_hidden),
      m_name(other.m_name), m_boundsSource(other.m_boundsSource)
{
    // The copy shares both buffers with its source, but the source's registration does not cover
    // it, so it registers itself.
    if (m_indexBuffer)
        m_indexBuffer->addListener(this);
    if (m_boundsSource)
        m_boundsSource->addListener(this);
}

SubMesh::~SubMesh()
{
    // The buffers are shared and may live on, so they must not keep a pointer to a destroyed
    // listener.
    if (m_indexBuffer)
        m_indexBuffer->removeListener(this);
    if (m_boundsSource)
        m_boundsSource->removeListener(this);
}

void SubMesh::bufferChanged(quarn::graphics::DisplayBuffer*) { m_boundsDirty = true; }

void SubMesh::setIndexBuffer(IndexBuffer* buffer)
{
    // Setting the same buffer again neither registers twice nor marks the bounds dirty.
    if (buffer == m_indexBuffer.get())
        return;
    // Must come before the assignment, which may drop the last reference to the old buffer.
    if (m_indexBuffer)
        m_indexBuffer->removeListener(this);
    m_indexBuffer = buffer;
    if (buffer)
        buffer->addListener(this);
    // Other indices draw other vertices: the kept sphere no longer holds.
    m_boundsDirty = true;
}

IndexBuffer* SubMesh::getOrCreateIndexBuffer()
{
    if (!m_indexBuffer)
        m_indexBuffer = quarn::graphics::Display::instance().createIndexBuffer(
            quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    return m_indexBuffer.get();
}

bool SubMesh::boundingSphere(VertexBuffer& vertices, Vector& center, float& radius)
{
    // The answer is cached even when it is false, so a buffer that cannot be bounded is not
    // scanned again until something changes.
    if (m_boundsDirty || m_boundsSource.get() != &vertices) {
        listenTo(vertices);
        m_boundsKnown = updateBounds(vertices);
        m_boundsDirty = false;
    }
    center = m_boundingSphereCenter;
    radius = m_boundingSphereRadius;
    return m_boundsKnown;
}

void SubMesh::listenTo(VertexBuffer& vertices)
{
    if (m_boundsSource.get() == &vertices)
        return;
    // Leaves the old buffer while m_boundsSource still keeps it alive, then takes hold of the new
    // one.
    if (m_boundsSource)
        m_boundsSource->removeListener(this);
    m_boundsSource = &vertices;
    vertices.addListener(this);
}

void SubMesh::releaseBoundsSource()
{
    if (!m_boundsSource)
        return;
    m_boundsSource->removeListener(this);
    m_boundsSource = nullptr;
    // The kept sphere belongs to the released buffer, so the next boundingSphere call has to
    // measure afresh.
    m_boundsDirty = true;
}

namespace {

// Calls visit with every vertex the index buffer draws: its indices from
// the start for the range count (negative: to the end), or, without index
// data, the vertex range set on it. Indices past the vertices are skipped.
template <class Visit>
void forEachDrawnVertex(IndexBuffer& indices, std::uint32_t vertexCount, Visit&& visit)
{
    const std::uint32_t start = indices.getStart();
    const std::int32_t range = indices.getRangeCount();
    if (indices.getSizeInBytes() == 0) {
        if (range < 0)
            return;
        // The sum is made in 64 bits so that it cannot wrap: start 3000000000 with range
        // 2147483647 exceeds 32 bits and is cut to vertexCount.
        const std::uint32_t end =
            std::uint32_t(std::min<std::uint64_t>(vertexCount, std::uint64_t(start) + std::uint32_t(range)));
        for (std::uint32_t i = start; i < end; ++i)
            visit(i);
        return;
    }
    const std::uint32_t total = indices.getIndexCount();
    const std::uint32_t end =
        range < 0 ? total : std::uint32_t(std::min<std::uint64_t>(total, std::uint64_t(start) + std::uint32_t(range)));
    quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_READ);
    IndexBuffer::withIndexReader(lock.as<std::uint8_t>(), indices.getElementSize(), [&](auto read) {
        for (std::uint32_t position = start; position < end; ++position) {
            const std::uint32_t index = read(position);
            if (index < vertexCount)
                visit(index);
        }
    });
}

} // namespace

bool SubMesh::updateBounds(VertexBuffer& vertices)
{
    // Reset first, so the early returns below leave a zero sphere at the origin instead of an
    // outdated one.
    m_boundingSphereCenter = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    m_boundingSphereRadius = 0.0f;
    const std::uint32_t count = vertices.getVertexCount();
    if (count == 0)
        return true;
    const VertexFormat& format = vertices.getFormat();
    if (!format.hasFlag(VertexFormat::VF_POSITION))
        return false;
    // Without an index buffer the whole vertex buffer counts as drawn, and its own sphere is used,
    // refreshed if stale.
    if (!m_indexBuffer) {
        if (vertices.isSphereStale())
            vertices.updateBounds();
        m_boundingSphereCenter = vertices.getCenter();
        m_boundingSphereRadius = vertices.getRadius();
        return true;
    }
    const std::uint32_t stride = format.getStride();
    const std::uint32_t offset = format.getOffset(VertexFormat::SLOT_POSITION);
    quarn::graphics::DisplayBufferLock lock(vertices, quarn::core::BufferBase::LOCK_READ);
    const auto* data = lock.as<std::uint8_t>();
    auto position = [&](std::uint32_t index) {
        return reinterpret_cast<const float*>(data + std::size_t(index) * stride + offset);
    };
    // The box starts inside out, so the first vertex sets both its low and its high corner.
    const float huge = std::numeric_limits<float>::max();
    float low[3] = {huge, huge, huge};
    float high[3] = {-huge, -huge, -huge};
    bool any = false;
    forEachDrawnVertex(*m_indexBuffer, count, [&](std::uint32_t index) {
        const float* p = position(index);
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
        any = true;
    });
    // Nothing drawn to bound: the sub-mesh is left to the node's own cull.
    if (!any)
        return false;
    // The centre is the middle of the box, and a second pass finds the farthest vertex from it.
    // For (0,0,0), (4,0,0) and (0,2,0) the centre is (2,1,0) and the radius the root of 5, about
    // 2.236.
    const Vector center((low[0] + high[0]) * 0.5f, (low[1] + high[1]) * 0.5f, (low[2] + high[2]) * 0.5f, 1.0f);
    float largest = 0.0f;
    forEachDrawnVertex(*m_indexBuffer, count, [&](std::uint32_t index) {
        const float* p = position(index);
        const float dx = p[0] - center.x, dy = p[1] - center.y, dz = p[2] - center.z;
        largest = std::max(largest, dx * dx + dy * dy + dz * dz);
    });
    m_boundingSphereCenter = center;
    // Squared distances are compared and one root is taken at the end; the small addition gives
    // slack for rounding.
    m_boundingSphereRadius = std::sqrt(largest) + 1e-5f;
    return true;
}

} // namespace quarn::objects
