/*
 * Baking runs in two phases. Collecting records one entry per sub-mesh with its vertex buffer,
 * world matrix, material and name; bake then gives each entry an offset in the shared vertex
 * buffer, writes the transformed vertices in entry order, and builds index buffers for groups of
 * entries. The offsets tie the two halves together: indices are shifted by the same amounts by
 * which the vertices were placed, so both must follow one order of entries. The entries survive a
 * bake, which is why the same collection can be baked again.
 */
#include "quarn/visuals/meshbaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/graphics/vertexiterator.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/visuals/indexsize.h"
#include "quarn/visuals/meshbakerimpl.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::visuals {

using quarn::core::BufferBase;
using quarn::graphics::DisplayBufferLock;
using quarn::graphics::IndexBuffer;
using quarn::graphics::PrimitiveTypeContainer;
using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;

namespace {

// The indices an entry draws, read in its own index size, and their type.
// A sub-mesh without index data draws the vertex range set on its index
// buffer, nothing when none is set, and every vertex without index buffer.
struct SourceIndices
{
    std::int32_t type = PrimitiveTypeContainer::TRIANGLE_LIST;
    std::vector<std::uint32_t> indices;
    // The limit that unfold checks indices against, before the offset is added.
    std::uint32_t vertexCount = 0;
    std::uint32_t offset = 0;
};

SourceIndices readSource(const BakeEntry& entry)
{
    SourceIndices source;
    source.vertexCount = entry.m_vertexBuffer->getVertexCount();
    source.offset = entry.m_vertexOffset;
    IndexBuffer* indices = entry.m_subMesh->getIndexBuffer();
    // With index data the whole buffer is read; the vertex range matters only further down, when
    // there is none.
    if (indices && indices->getIndexCount() > 0) {
        source.type = indices->getPrimitiveType();
        const std::uint32_t count = indices->getIndexCount();
        source.indices.resize(count);
        DisplayBufferLock lock(*indices, BufferBase::LOCK_READ);
        for (std::uint32_t p = 0; p < count; ++p)
            source.indices[p] = IndexBuffer::readIndex(lock.data(), indices->getElementSize(), p);
        return source;
    }
    source.type = indices ? indices->getPrimitiveType() : entry.m_vertexBuffer->getPrimitiveType();
    // A range is cut to the vertices that exist: start 90 and count 20 over 100 vertices yield the
    // indices 90 to 99. The sum is taken in 64 bits so that it cannot wrap, and a negative count
    // means that no range is set.
    const std::uint32_t start = indices ? std::min(indices->getStart(), source.vertexCount) : 0;
    const std::int32_t range = indices ? indices->getRangeCount() : -1;
    const std::uint32_t end = !indices ? source.vertexCount
                              : range < 0 ? start
                                          : std::uint32_t(std::min<std::uint64_t>(std::uint64_t(start) + range, source.vertexCount));
    for (std::uint32_t v = start; v < end; ++v)
        source.indices.push_back(v);
    return source;
}

bool isLineType(std::int32_t type)
{
    return type == PrimitiveTypeContainer::LINE_LIST || type == PrimitiveTypeContainer::LINE_STRIP;
}

// A source unfolded into a list of the target type (triangles or lines);
// degenerate primitives and those naming a vertex past the source's are
// dropped.
void unfold(const SourceIndices& source, std::int32_t targetType, std::vector<std::uint32_t>& out)
{
    const std::vector<std::uint32_t>& s = source.indices;
    const std::size_t n = s.size();
    // Checked on the unshifted index: once shifted, an index past its own source would name a
    // vertex of the next one.
    auto valid = [&](std::uint32_t v) { return v < source.vertexCount; };
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (a != b && b != c && a != c && valid(a) && valid(b) && valid(c))
            out.insert(out.end(), {a + source.offset, b + source.offset, c + source.offset});
    };
    auto line = [&](std::uint32_t a, std::uint32_t b) {
        if (a != b && valid(a) && valid(b))
            out.insert(out.end(), {a + source.offset, b + source.offset});
    };
    // Every second strip triangle swaps its first two corners to keep the winding: the strip 0 1 2
    // 3 gives (0, 1, 2) and (2, 1, 3). The parity comes from the position in the strip, so dropped
    // degenerate triangles do not upset it. A fan 0 1 2 3 gives (0, 1, 2) and (0, 2, 3). Fewer
    // than three indices give nothing, and so does a trailing incomplete triangle of a list.
    if (targetType == PrimitiveTypeContainer::TRIANGLE_LIST) {
        if (source.type == PrimitiveTypeContainer::TRIANGLE_LIST)
            for (std::size_t i = 2; i < n; i += 3)
                triangle(s[i - 2], s[i - 1], s[i]);
        else if (source.type == PrimitiveTypeContainer::TRIANGLE_STRIP)
            for (std::size_t i = 2; i < n; ++i)
                i % 2 == 0 ? triangle(s[i - 2], s[i - 1], s[i]) : triangle(s[i - 1], s[i - 2], s[i]);
        else if (source.type == PrimitiveTypeContainer::TRIANGLE_FAN)
            for (std::size_t i = 2; i < n; ++i)
                triangle(s[0], s[i - 1], s[i]);
    } else {
        // The strip 0 1 2 gives the lines (0, 1) and (1, 2), while a list takes its indices in
        // separate pairs.
        if (source.type == PrimitiveTypeContainer::LINE_LIST)
            for (std::size_t i = 1; i < n; i += 2)
                line(s[i - 1], s[i]);
        else if (source.type == PrimitiveTypeContainer::LINE_STRIP)
            for (std::size_t i = 1; i < n; ++i)
                line(s[i - 1], s[i]);
    }
}

// The joined indices of the sources: one source keeps its type; several of
// one list type are appended whole primitive by whole primitive; any other
// mix becomes a triangle list (a line list when all are lines), because
// strips and fans cannot simply be appended to each other.
std::int32_t joinIndices(const std::vector<SourceIndices>& sources, std::vector<std::uint32_t>& out)
{
    if (sources.empty())
        return PrimitiveTypeContainer::TRIANGLE_LIST;
    const std::int32_t first = sources.front().type;
    const bool sameType = std::all_of(sources.begin(), sources.end(), [&](const SourceIndices& s) { return s.type == first; });
    // These indices are only shifted, never regrouped, so a lone strip or fan keeps its order and
    // its degenerate triangles. Points can be appended freely because each index stands alone.
    if (sources.size() == 1 || (sameType && first == PrimitiveTypeContainer::POINT_LIST)) {
        for (const SourceIndices& source : sources)
            for (std::uint32_t index : source.indices)
                out.push_back(index + source.offset);
        return first;
    }
    if (sameType && (first == PrimitiveTypeContainer::TRIANGLE_LIST || first == PrimitiveTypeContainer::LINE_LIST)) {
        const std::size_t per = first == PrimitiveTypeContainer::TRIANGLE_LIST ? 3 : 2;
        for (const SourceIndices& source : sources) {
            // An incomplete last primitive is cut off, since it would pair up with the next
            // source's indices and shift the grouping of everything after it. Of 7 triangle
            // indices, 6 are taken.
            const std::size_t whole = source.indices.size() - source.indices.size() % per;
            for (std::size_t i = 0; i < whole; ++i)
                out.push_back(source.indices[i] + source.offset);
        }
        return first;
    }
    // Several strips of one type also end up here, as do lists mixed with strips. A mix of points
    // and lines without triangles still targets a triangle list, so each of its sources is dropped
    // with a warning.
    const bool allLines = std::all_of(sources.begin(), sources.end(), [](const SourceIndices& s) { return isLineType(s.type); });
    const std::int32_t target = allLines ? PrimitiveTypeContainer::LINE_LIST : PrimitiveTypeContainer::TRIANGLE_LIST;
    for (const SourceIndices& source : sources) {
        if (!allLines && !PrimitiveTypeContainer::isTriangleType(source.type)) {
            QUARN_LOG(LOG_WARNING) << "Dropping " << source.indices.size()
                                   << " indices of points or lines baked together with triangles" << std::endl;
            continue;
        }
        unfold(source, target, out);
    }
    return target;
}

// An empty format counts as incomplete, and so does one with any invalid attribute;
// prepareVertexBuffer then keeps the merged format instead.
bool isComplete(const VertexFormat& format)
{
    if (format.getAttributeCount() == 0)
        return false;
    for (const VertexAttribute& attribute : format.getAttributes())
        if (!attribute.isValid())
            return false;
    return true;
}

// Works in place on a vertex already copied into the target format. The matrix is stored by
// columns with the translation in elements 12 to 14, which positions take and normals do not. The
// source format is needed only to tell whether the source had a colour.
void transformVertex(std::uint8_t* vertex, const VertexFormat& to, const VertexFormat& from, const float* m)
{
    const VertexAccess position(to, VertexAttribute::POSITION.getIdentifier());
    const VertexAccess normal(to, VertexAttribute::NORMAL.getIdentifier());
    if (position.present()) {
        float p[3];
        position.read(vertex, p);
        const float r[3] = {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
                            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
        position.write(vertex, r);
    }
    if (normal.present()) {
        float n[3];
        normal.read(vertex, n);
        float r[3] = {m[0] * n[0] + m[4] * n[1] + m[8] * n[2], m[1] * n[0] + m[5] * n[1] + m[9] * n[2],
                      m[2] * n[0] + m[6] * n[1] + m[10] * n[2]};
        const float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        // A normal that is nearly zero after the transform has no usable direction, and dividing
        // by its length would give huge or undefined values, so it becomes +z.
        if (length < 1e-5f) {
            r[0] = r[1] = 0.0f;
            r[2] = 1.0f;
        } else {
            for (float& c : r)
                c /= length;
        }
        normal.write(vertex, r);
    }
    // A source without colour gets all colour bytes set to 255, which is opaque white for byte
    // colours, so it is not tinted beside coloured sources.
    const VertexAttribute* colour = to.findAttribute(VertexAttribute::COLOR.getIdentifier());
    if (colour && !from.hasAttribute(VertexAttribute::COLOR.getIdentifier()))
        std::memset(vertex + colour->getOffset(), 255, colour->byteSize());
}

} // namespace

MeshBaker::MeshBaker() : m_impl(std::make_unique<Impl>()) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the public header
// only declares.
MeshBaker::~MeshBaker() = default;

void MeshBaker::setTargetFormat(const VertexFormat& format) { m_impl->m_targetFormat = format; }

// Each node supplies its own absolute matrix, so nothing is accumulated on the way down.
void MeshBaker::addScene(quarn::objects::Node& node)
{
    if (quarn::objects::Visual* visual = node.getVisual())
        addVisual(node.matrixAbsolute(), *visual);
    for (const quarn::objects::NodeRefPtr& child : node.getChildren())
        if (child)
            addScene(*child);
}

void MeshBaker::addVisual(const quarn::math::Matrix& world, quarn::objects::Visual& visual)
{
    // Must come before the buffer is fetched, so that the entries refer to the geometry of the
    // updated mesh.
    visual.updateMeshIfDirty();
    VertexBuffer* vertices = visual.getVertexBuffer();
    if (!vertices)
        return;
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual.getSubMeshes()) {
        // The vertex buffer is shared with the visual while the matrix is copied, so moving the
        // node later does not move the entry. Every entry brings the whole buffer: a visual with 3
        // sub-meshes over 100 vertices adds 300 vertices to the bake.
        BakeEntry& entry = m_impl->m_entries.emplace_back();
        entry.m_subMesh = subMesh;
        entry.m_vertexBuffer = vertices;
        entry.m_material = subMesh->getMaterial() ? subMesh->getMaterial() : visual.getMaterial();
        entry.m_transform = world;
        entry.m_name = subMesh->getName().empty() ? visual.getName() : subMesh->getName();
    }
}

std::uint32_t MeshBaker::Impl::prepareVertexBuffer(quarn::objects::Mesh& mesh)
{
    std::uint64_t total = 0;
    VertexFormat merged;
    for (BakeEntry& entry : m_entries) {
        // Offsets are running sums: entries with 4, 0 and 6 vertices start at 0, 4 and 4, and the
        // total is 10. The sum has 64 bits and is checked after every step, so the next offset
        // fits its 32 bits. An overflow throws before the mesh is touched.
        entry.m_vertexOffset = std::uint32_t(total);
        total += entry.m_vertexBuffer->getVertexCount();
        merged = merged.merged(entry.m_vertexBuffer->getFormat());
        if (total > 0xFFFFFFFFu)
            QUARN_THROW(quarn::core::Exception, "Too many vertices to bake: " + std::to_string(total));
    }
    if (isComplete(m_targetFormat))
        merged = m_targetFormat;
    // The mesh's own buffer is emptied below: a mesh baked from itself
    // gets a new one.
    for (const BakeEntry& entry : m_entries)
        if (entry.m_vertexBuffer.get() == mesh.getVertexBuffer())
            mesh.setVertexBuffer(nullptr);
    // A buffer detached above stays alive through the entries' references, so bake can still read
    // its vertices while filling the new one.
    VertexBuffer* vertices = mesh.getOrCreateVertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    if (!vertices)
        return 0;
    vertices->setSizeInBytes(0);
    vertices->setFormat(merged);
    vertices->setCount(std::uint32_t(total));
    return std::uint32_t(total);
}

void MeshBaker::Impl::mergeIndices(IndexBuffer& target, const std::vector<const BakeEntry*>& entries,
                                   std::uint32_t vertexCount)
{
    std::vector<SourceIndices> sources;
    sources.reserve(entries.size());
    for (const BakeEntry* entry : entries)
        sources.push_back(readSource(*entry));
    std::vector<std::uint32_t> joined;
    const std::int32_t type = joinIndices(sources, joined);
    // The size follows the vertex count of the whole bake rather than the largest index used here,
    // so all sub-meshes of one bake share it.
    const std::uint32_t size = indexSizeForVertexCount(vertexCount);
    target.setSizeInBytes(0);
    target.setPrimitiveType(static_cast<PrimitiveTypeContainer::Type>(type));
    target.setElementSize(size);
    target.setCount(std::uint32_t(joined.size()));
    // The sub-mesh remains, with an empty index buffer.
    if (joined.empty())
        return;
    DisplayBufferLock lock(target, BufferBase::LOCK_WRITE);
    for (std::size_t i = 0; i < joined.size(); ++i)
        IndexBuffer::writeIndex(lock.data(), size, std::uint32_t(i), joined[i]);
}

void MeshBaker::bake(quarn::objects::Mesh& mesh, bool ignoreMaterials, bool keepSubMeshes)
{
    std::vector<BakeEntry>& entries = m_impl->m_entries;
    // Comes first because mergeIndices depends on the offsets set here.
    const std::uint32_t total = m_impl->prepareVertexBuffer(mesh);
    VertexBuffer* vertices = mesh.getVertexBuffer();
    if (!vertices)
        return;
    if (total > 0) {
        const VertexFormat& to = vertices->getFormat();
        // This iterator runs on across the entries without being repositioned, so they must be
        // visited in the order in which their offsets were given. Skipping an entry without
        // vertices is harmless, as it takes up no room.
        quarn::graphics::VertexIterator target(*vertices, BufferBase::LOCK_WRITE);
        for (const BakeEntry& entry : entries) {
            const std::uint32_t count = entry.m_vertexBuffer->getVertexCount();
            if (count == 0)
                continue;
            const VertexFormat& from = entry.m_vertexBuffer->getFormat();
            quarn::graphics::VertexIterator source(*entry.m_vertexBuffer, BufferBase::LOCK_READ);
            for (std::uint32_t v = 0; v < count; ++v) {
                VertexBuffer::copyAttributes(target, source, std::int32_t(v));
                transformVertex(target.getPosition(), to, from, entry.m_transform.elements);
                ++target;
            }
        }
    }

    // Groups follow the first appearance of their material, so the same
    // scene always bakes into the same order of sub-meshes.
    std::vector<std::pair<quarn::graphics::Material*, std::vector<const BakeEntry*>>> groups;
    // Entries of materials A, B, A form the groups A with two members and B with one. Entries
    // without a material share the null key, and ignoreMaterials puts everything under it. The
    // groups point into the entry list, which must not change until the sub-meshes are built.
    for (const BakeEntry& entry : entries) {
        quarn::graphics::Material* key = ignoreMaterials ? nullptr : entry.m_material.get();
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {key, {}});
        group->second.push_back(&entry);
    }
    // When the mesh is among its own sources, the entries' references keep the old sub-meshes
    // alive for mergeIndices to read.
    mesh.clearSubMeshes();
    mesh.dropGeometryCaches();
    auto addSubMesh = [&](quarn::graphics::Material* material, const std::vector<const BakeEntry*>& members,
                          const std::string& name) {
        quarn::objects::SubMesh* subMesh = mesh.createSubMesh(material, quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
        if (!name.empty())
            subMesh->setName(name);
        if (IndexBuffer* indices = subMesh->getIndexBuffer())
            m_impl->mergeIndices(*indices, members, total);
    };
    // On this path each sub-mesh keeps its own material and name, whatever ignoreMaterials says. A
    // group takes over a name only when it has a single member.
    if (keepSubMeshes) {
        for (const BakeEntry& entry : entries)
            addSubMesh(entry.m_material.get(), {&entry}, entry.m_name);
    } else {
        for (const auto& [key, members] : groups)
            addSubMesh(key, members, members.size() == 1 ? members.front()->m_name : std::string());
    }
    QUARN_LOG(LOG_INFO) << "Baked mesh: " << entries.size() << " -> " << mesh.getSubMeshes().size()
                        << " sub-meshes, " << total << " vertices" << std::endl;
}

} // namespace quarn::visuals
