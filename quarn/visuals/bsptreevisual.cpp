/*
 * Queues the surfaces of a BSP tree that may be seen from the camera, and can turn its surfaces
 * into an ordinary mesh. For rendering, the camera point is walked down to a cell, the cell's
 * cluster picks a row of the visibility table, and the cells which that row admits mark their
 * surfaces in a bit set, from which one job per marked surface is made. Where no cluster or row is
 * known, culling is off and every cell counts as visible. Conversion ignores visibility and
 * gathers the indices by shader.
 */
#include "quarn/visuals/bsptreevisual.h"

#include <utility>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/mesh.h"
#include "quarn/render/renderjob.h"
#include "quarn/render/renderpools.h"
#include "quarn/render/renderqueuestate.h"
#include "quarn/render/renderrequest.h"
#include "quarn/visuals/indexsize.h"

namespace quarn::visuals {

using quarn::graphics::IndexBuffer;

BSPTreeVisual::BSPTreeVisual(const BSPTreeVisual& other)
    : Visual(other), m_root(other.m_root), m_nodes(other.m_nodes), m_cells(other.m_cells),
      m_surfaces(other.m_surfaces), m_extra(other.m_extra), m_visibility(other.m_visibility),
      m_surfaceReferences(other.m_surfaceReferences)
{
    setVertexBuffer(other.getVertexBuffer());
    // The copy gets SubMesh objects of its own instead of sharing those of the other visual.
    for (const quarn::objects::SubMeshRefPtr& subMesh : other.getSubMeshes())
        addSubMesh(new quarn::objects::SubMesh(*subMesh));
}

// Walks from the root to a leaf and returns its cell index, or -1 when the tree cannot be
// followed. Links of zero or more name nodes; negative ones name cells by their complement, so -1
// is cell 0 and -3 is cell 2.
std::int32_t BSPTreeVisual::locateCell(const quarn::math::Vector& point) const
{
    std::int32_t index = m_root;
    // A tree that is not a tree (a cycle) must not hold the walk forever.
    for (std::size_t steps = 0; index >= 0; ++steps) {
        // A walk without repeats takes at most as many steps as there are nodes, so a further step
        // means a cycle.
        if (std::size_t(index) >= m_nodes.size() || steps >= m_nodes.size())
            return -1;
        const TreeNode& node = m_nodes[std::size_t(index)];
        const float side = node.plane.normal.x * point.x + node.plane.normal.y * point.y +
                           node.plane.normal.z * point.z - node.plane.distance;
        // A point exactly on the plane goes to the front.
        index = side >= 0.0f ? node.front : node.back;
    }
    return ~index;
}

bool BSPTreeVisual::cellVisible(const Cell& cell, std::int32_t cameraCluster) const
{
    if (m_visibility.empty() || cameraCluster < 0)
        return true;
    if (cell.cluster < 0)
        return false;
    // The caller has already checked cameraCluster against the number of rows.
    const VisibilityRow& row = m_visibility[std::size_t(cameraCluster)];
    const std::size_t word = std::size_t(cell.cluster) / 32;
    // Cluster 37 is bit 5 of word 1; a word past the end of a short row counts as not visible.
    return word < row.size() && (row[word] >> (cell.cluster % 32) & 1u) != 0;
}

void BSPTreeVisual::addToRenderQueue(quarn::render::RenderRequest& request)
{
    updateMeshIfDirty();
    if (m_cells.empty() || !request.state || !request.pools)
        return;
    // Several cells may refer to the same surface, and one bit per surface keeps it from being
    // queued twice. The added word holds the remainder: 70 surfaces take 3 words.
    m_surfaceBits.assign(m_surfaces.size() / 32 + 1, 0u);
    const std::int32_t cell = request.cameraPosition ? locateCell(*request.cameraPosition) : -1;
    std::int32_t cluster = cell >= 0 && std::size_t(cell) < m_cells.size() ? m_cells[std::size_t(cell)].cluster : -1;
    // A cluster without a row of the table sees everything, as no cluster does.
    if (cluster >= 0 && std::size_t(cluster) >= m_visibility.size())
        cluster = -1;
    for (const Cell& candidate : m_cells) {
        if (!cellVisible(candidate, cluster))
            continue;
        // Counted in 64 bits, so that first plus count cannot overflow.
        for (std::int64_t r = candidate.firstSurfaceReference;
             r < std::int64_t(candidate.firstSurfaceReference) + candidate.surfaceReferenceCount; ++r) {
            if (r < 0 || std::size_t(r) >= m_surfaceReferences.size())
                continue;
            const std::int32_t surface = m_surfaceReferences[std::size_t(r)];
            if (surface >= 0 && std::size_t(surface) < m_surfaces.size())
                m_surfaceBits[std::size_t(surface) / 32] |= 1u << (surface % 32);
        }
    }
    for (std::size_t s = 0; s < m_surfaces.size(); ++s) {
        if ((m_surfaceBits[s / 32] >> (s % 32) & 1u) == 0)
            continue;
        const Surface& surface = m_surfaces[s];
        quarn::render::RenderJob* job = request.pools->jobs.take();
        job->node = request.node;
        job->modelMatrix = request.modelMatrix;
        job->modelViewMatrix = request.modelViewMatrix;
        job->modelViewProjectionMatrix = request.modelViewProjectionMatrix;
        job->viewMatrix = request.viewMatrix;
        job->cameraPosition = request.cameraPosition;
        job->request = &request;
        job->vertexBuffer = getVertexBuffer();
        job->indexBuffer = surface.indexBuffer.get();
        job->first = surface.firstIndex;
        job->count = surface.indexCount;
        job->shader = surface.shader.get();
        job->depth = request.distance;
        request.state->addJob(job);
    }
}

quarn::objects::Mesh* BSPTreeVisual::convertToMesh()
{
    updateMeshIfDirty();
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    mesh->setVertexBuffer(getVertexBuffer());
    // The element size follows the vertex count and may differ from the source's, which works
    // because each index is read and written singly.
    const std::uint32_t indexSize = indexSizeForVertexCount(getVertexBuffer() ? getVertexBuffer()->getVertexCount() : 0);
    IndexBuffer* source = indexBuffer();
    std::vector<std::pair<quarn::graphics::Shader*, std::vector<std::uint32_t>>> groups;
    const std::uint32_t available = source ? source->getIndexCount() : 0;
    std::vector<std::uint32_t> sourceIndices(available);
    if (available > 0) {
        quarn::graphics::DisplayBufferLock lock(*source, quarn::core::BufferBase::LOCK_READ);
        for (std::uint32_t p = 0; p < available; ++p)
            sourceIndices[p] = IndexBuffer::readIndex(lock.data(), source->getElementSize(), p);
    }
    for (const Surface& surface : m_surfaces) {
        if (surface.indexCount <= 0)
            continue;
        // The linear search keeps the groups in the order their shaders first appear; surfaces
        // without a shader share the null group.
        auto group = groups.begin();
        while (group != groups.end() && group->first != surface.shader.get())
            ++group;
        if (group == groups.end())
            group = groups.insert(groups.end(), {surface.shader.get(), {}});
        // Surfaces whose indices lie outside the source add nothing.
        if (surface.firstIndex < 0 || std::int64_t(surface.firstIndex) + surface.indexCount > available)
            continue;
        group->second.insert(group->second.end(), sourceIndices.begin() + surface.firstIndex,
                             sourceIndices.begin() + surface.firstIndex + surface.indexCount);
    }
    mesh->clearSubMeshes();
    for (const auto& [shader, indices] : groups) {
        quarn::graphics::IndexBufferRefPtr buffer =
            quarn::graphics::Display::instance().createIndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
        if (!buffer)
            continue;
        buffer->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
        buffer->setElementSize(indexSize);
        buffer->setCount(std::uint32_t(indices.size()));
        // A group whose surfaces were all out of range still becomes a submesh, with a count of
        // zero and no lock taken.
        if (!indices.empty()) {
            quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
            for (std::size_t i = 0; i < indices.size(); ++i)
                IndexBuffer::writeIndex(lock.data(), indexSize, std::uint32_t(i), indices[i]);
        }
        mesh->addSubMesh(new quarn::objects::SubMesh(buffer.get(), shader));
    }
    // The caller adopts the new mesh.
    return mesh.handOver();
}

} // namespace quarn::visuals
