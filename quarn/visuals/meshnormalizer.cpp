/*
 * Checks a visual's index buffers, recomputes normals on request, and leaves one copy of each
 * vertex the indices name. apply drives the steps: it refuses bad input, settles one index size,
 * strips old normals and merges where normals are summed over shared vertices, generates the
 * normals, and merges again. The steps hand each other only the visual's own buffers and the index
 * size, so their order matters. Merging and normal generation use index values as array positions
 * and rely on the range check having run. Locks are held in narrow blocks that end before the same
 * buffer is resized.
 */
#include "quarn/visuals/meshnormalizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexiterator.h"
#include "quarn/objects/trianglewalk.h"
#include "quarn/objects/visual.h"
#include "quarn/visuals/indexsize.h"
#include "quarn/visuals/vertexaccess.h"
#include "quarn/visuals/vertexnormals.h"

namespace quarn::visuals {

using quarn::core::BufferBase;
using quarn::graphics::DisplayBufferLock;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::objects::SubMeshRefPtr;
using quarn::objects::Visual;

namespace {

// Marks a vertex without a group and an empty hash bucket. No group number can equal it: groups
// count from 0 and are at most as many as the vertices, whose count is itself 32 bits.
constexpr std::uint32_t UNSET = 0xFFFFFFFFu;

// Word i of a vertex; a short last word reads as if padded with zeros.
inline std::uint32_t loadWord(const std::uint8_t* vertex, std::uint32_t offset, std::uint32_t stride)
{
    std::uint32_t word = 0;
    if (offset + 4 <= stride)
        std::memcpy(&word, vertex + offset, 4);
    else
        std::memcpy(&word, vertex + offset, stride - offset);
    return word;
}

// Vertices as keys: equal when their bytes are, ordered by their contents
// read as unsigned 32-bit words from the start, the first differing word
// deciding.
struct VertexKeys
{
    const std::uint8_t* data;
    std::uint32_t stride;

    const std::uint8_t* at(std::uint32_t v) const { return data + std::size_t(v) * stride; }
    // Bytes decide, not float values, so vertices that differ only in 0.0 against -0.0 stay apart.
    bool equal(std::uint32_t a, std::uint32_t b) const { return std::memcmp(at(a), at(b), stride) == 0; }
    // The first two words, the first in the high half: most vertices are
    // told apart by it without reading further.
    std::uint64_t prefix(std::uint32_t v) const
    {
        // First words 1 and 2 give 0x0000000100000002, so comparing two prefixes as numbers
        // compares the first word, then the second. A stride of 4 or less leaves the low half
        // zero.
        const std::uint8_t* p = at(v);
        const std::uint64_t high = stride > 0 ? loadWord(p, 0, stride) : 0;
        const std::uint64_t low = stride > 4 ? loadWord(p, 4, stride) : 0;
        return high << 32 | low;
    }
    // Compares from the third word on.
    bool lessAfterPrefix(std::uint32_t a, std::uint32_t b) const
    {
        // Valid only once the prefixes were found equal, since the first 8 bytes are not looked
        // at. With a stride of 8 or less neither loop runs and the answer is false, as a strict
        // ordering needs for equal keys.
        const std::uint8_t* p = at(a);
        const std::uint8_t* q = at(b);
        std::uint32_t offset = 8;
        // Whole words first, without the padding check.
        for (; offset + 4 <= stride; offset += 4) {
            std::uint32_t x, y;
            std::memcpy(&x, p + offset, 4);
            std::memcpy(&y, q + offset, 4);
            if (x != y)
                return x < y;
        }
        for (; offset < stride; offset += 4) {
            const std::uint32_t x = loadWord(p, offset, stride);
            const std::uint32_t y = loadWord(q, offset, stride);
            if (x != y)
                return x < y;
        }
        return false;
    }
    // Only places vertices in the hash table: the merged result does not
    // depend on it.
    std::uint64_t hash(std::uint32_t v) const
    {
        const std::uint64_t m = 0x9E3779B97F4A7C15ull;
        const std::uint8_t* p = at(v);
        std::uint64_t h = stride;
        std::uint32_t offset = 0;
        for (; offset + 8 <= stride; offset += 8) {
            std::uint64_t k;
            std::memcpy(&k, p + offset, 8);
            h = (h ^ k) * m;
            h ^= h >> 29;
        }
        if (offset < stride) {
            std::uint64_t k = 0;
            std::memcpy(&k, p + offset, stride - offset);
            h = (h ^ k) * m;
            h ^= h >> 29;
        }
        h *= m;
        // Folds the high half down, because the table picks a bucket from the low bits alone.
        return h ^ (h >> 32);
    }
};

// All indices of a buffer of 2- or 4-byte indices.
std::vector<std::uint32_t> readIndices(IndexBuffer& indices)
{
    const std::uint32_t count = indices.getIndexCount();
    std::vector<std::uint32_t> values(count);
    if (count == 0)
        return values;
    DisplayBufferLock lock(indices, BufferBase::LOCK_READ);
    if (indices.getElementSize() == 4) {
        for (std::uint32_t p = 0; p < count; ++p)
            values[p] = IndexBuffer::readIndex(lock.data(), 4, p);
    } else {
        // The low byte comes first: bytes 0x34 0x12 give 0x1234. This branch takes a size other
        // than 4 to be 2, which requireNormalizable checks before it calls here.
        const std::uint8_t* data = lock.data();
        for (std::uint32_t p = 0; p < count; ++p)
            values[p] = std::uint32_t(data[2 * p]) | std::uint32_t(data[2 * p + 1]) << 8;
    }
    return values;
}

// Every index buffer the normalizer rewrites.
std::vector<IndexBuffer*> indexBuffersOf(Visual& visual)
{
    // A buffer shared by sub-meshes is rewritten once.
    std::vector<IndexBuffer*> buffers;
    for (const SubMeshRefPtr& subMesh : visual.getSubMeshes())
        if (IndexBuffer* indices = subMesh->getIndexBuffer())
            if (std::find(buffers.begin(), buffers.end(), indices) == buffers.end())
                buffers.push_back(indices);
    return buffers;
}

// Refuses what the normalizer cannot rewrite, before it changes anything.
void requireNormalizable(Visual& visual, std::uint32_t vertexCount)
{
    // Every buffer is read in full before the first write, so a bad index in the last one still
    // leaves the visual as it was. With 4 vertices, index 3 passes and index 4 throws.
    for (IndexBuffer* indices : indexBuffersOf(visual)) {
        const std::uint32_t size = indices->getElementSize();
        if (size != 2 && size != 4)
            QUARN_THROW(quarn::graphics::InvalidBufferContentsException,
                "Index buffers of " + std::to_string(size) + "-byte indices cannot be normalized");
        const std::vector<std::uint32_t> values = readIndices(*indices);
        for (std::size_t p = 0; p < values.size(); ++p)
            if (values[p] >= vertexCount)
                QUARN_THROW(quarn::graphics::InvalidBufferContentsException,
                    "Index out of range (" + std::to_string(values[p]) + ") at offset " + std::to_string(p) +
                        " in vertex buffer of size " + std::to_string(vertexCount));
    }
}

// The triangles of one sub-mesh with their unit face normals.
struct SubMeshTriangles
{
    std::vector<std::array<std::uint32_t, 3>> corners;
    std::vector<std::array<float, 3>> normals;
};

std::array<float, 3> faceNormal(const std::uint8_t* data, std::uint32_t stride, const VertexAccess& positions,
                                const std::array<std::uint32_t, 3>& t)
{
    float p[3][3];
    for (int i = 0; i < 3; ++i)
        positions.read(data + std::size_t(t[i]) * stride, p[i]);
    // Cross product of the edges from corner 0 to corners 1 and 2, in double to keep precision for
    // small triangles: (0,0,0), (1,0,0), (0,1,0) give the normal (0,0,1). Swapping two corners
    // turns it round.
    const double ux = double(p[1][0]) - p[0][0], uy = double(p[1][1]) - p[0][1], uz = double(p[1][2]) - p[0][2];
    const double vx = double(p[2][0]) - p[0][0], vy = double(p[2][1]) - p[0][1], vz = double(p[2][2]) - p[0][2];
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    // The test below is negated so that a length that is not a number, from a NaN position, also
    // takes the default normal.
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A degenerate triangle keeps the default normal of the triangle list.
    if (!(length >= 2.220446049250313e-16))
        return {0.0f, 0.0f, 1.0f};
    return {float(nx / length), float(ny / length), float(nz / length)};
}


} // namespace

void MeshNormalizer::apply(Visual& visual)
{
    VertexBuffer* vertices = visual.getVertexBuffer();
    if (!vertices)
        return;
    requireNormalizable(visual, vertices->getVertexCount());
    if (m_validate)
        visual.validateMesh(true);
    const std::uint32_t indexSize = chooseIndexSize(visual, m_validate);
    if (m_normalOperation != DONT_TOUCH_NORMALS) {
        // Normals summed over a vertex's triangles need the vertices that
        // differ only by their normals, or not at all (the builder's
        // corners), shared first.
        if (m_normalOperation != FACE_NORMALS_IN_TEXTURE_SET) {
            if (vertices->getFormat().hasFlag(VertexFormat::VF_NORMAL)) {
                VertexFormat reduced = vertices->getFormat();
                reduced.removeNormal();
                vertices->setFormat(reduced);
            }
            mergeVertices(visual, indexSize);
        }
        // The face and mixed modes give each triangle three vertices of its own, and the last
        // merge joins the equal ones again: a cube with only positions and face normals goes from
        // 8 vertices to 36 and back to 24.
        generateNormals(visual, m_normalOperation);
    }
    // The size is asked for again because generateNormals may have given the index buffers another
    // one, and writing at the old width would garble them. With normals untouched this is the only
    // merge.
    mergeVertices(visual, chooseIndexSize(visual, m_validate));
    visual.dropGeometryCaches();
}

// Returns the size all index buffers share afterwards: 4 if one of them has 4-byte indices,
// otherwise 2, also when there are none. Only a mix causes a rewrite: sizes 2, 4, 2 become 4, 4,
// 4, since widening loses no value.
std::uint32_t MeshNormalizer::chooseIndexSize(Visual& visual, bool validate)
{
    const std::vector<IndexBuffer*> buffers = indexBuffersOf(visual);
    bool shortIndices = false;
    bool longIndices = false;
    for (IndexBuffer* indices : buffers) {
        if (validate && visual.getVertexBuffer())
            indices->validate(*visual.getVertexBuffer(), true);
        shortIndices = shortIndices || indices->getElementSize() == 2;
        longIndices = longIndices || indices->getElementSize() == 4;
    }
    if (shortIndices && longIndices) {
        QUARN_LOG(LOG_WARNING) << "Increasing index buffer stride for mesh '" << visual.getName() << "' to 32 bits!"
                               << std::endl;
        for (IndexBuffer* indices : buffers) {
            if (indices->getElementSize() == 4)
                continue;
            const std::uint32_t count = indices->getIndexCount();
            std::vector<std::uint32_t> values(count);
            {
                // The values are copied out before the resize discards them, and the read lock
                // ends with this block.
                DisplayBufferLock lock(*indices, BufferBase::LOCK_READ);
                for (std::uint32_t p = 0; p < count; ++p)
                    values[p] = IndexBuffer::readIndex(lock.data(), 2, p);
            }
            indices->setSizeInBytes(0);
            indices->setElementSize(4);
            indices->setCount(count);
            if (count == 0)
                continue;
            DisplayBufferLock lock(*indices, BufferBase::LOCK_WRITE);
            for (std::uint32_t p = 0; p < count; ++p)
                IndexBuffer::writeIndex(lock.data(), 4, p, values[p]);
        }
    }
    return longIndices ? 4 : 2;
}

// Replaces the vertices by the distinct ones the indices name and renumbers the indices. With
// vertex contents B, A, C, A and indices 0 1 2 2 1 3, the groups in order of first use are B = 0,
// A = 1, C = 2; in key order A, B, C become vertices 0, 1, 2, and the indices become 1 0 2 2 0 0.
// A vertex no index names is dropped. indexSize must be the element size of every buffer; the new
// numbers fit it, as there are never more of them than distinct old indices.
void MeshNormalizer::mergeVertices(Visual& visual, std::uint32_t indexSize)
{
    VertexBuffer& vertices = *visual.getVertexBuffer();
    const std::uint32_t vertexCount = vertices.getVertexCount();
    const std::uint32_t stride = vertices.getFormat().getStride();
    const std::vector<IndexBuffer*> buffers = indexBuffersOf(visual);
    std::vector<std::vector<std::uint32_t>> slots;
    slots.reserve(buffers.size());
    for (IndexBuffer* indices : buffers)
        slots.push_back(readIndices(*indices));
    std::vector<std::uint8_t> merged;
    std::uint32_t keyCount = 0;
    {
        // Held for the whole block because keys reads through it, and released before setCount;
        // merged carries the new contents across.
        DisplayBufferLock vertexLock(vertices, BufferBase::LOCK_READ);
        const VertexKeys keys{vertexLock.data(), stride};

        // The distinct vertices the indices name, found through a hash of
        // their bytes; group[v] is the distinct vertex v belongs to.
        std::vector<std::uint32_t> group(vertexCount, UNSET);
        std::vector<std::uint32_t> representatives;
        std::size_t capacity = 16;
        // A power of two lets a mask wrap the bucket, and more buckets than vertices mean that
        // probing always meets an empty one: 100 vertices ask for 125 and get 128.
        while (capacity < std::size_t(vertexCount) + vertexCount / 4)
            capacity *= 2;
        std::vector<std::uint32_t> table(capacity, UNSET);
        for (std::vector<std::uint32_t>& list : slots) {
            for (std::uint32_t& slot : list) {
                const std::uint32_t v = slot;
                // Each vertex is hashed once, however often it is indexed. The probe steps on
                // until it finds equal bytes or an empty bucket. Afterwards the slot holds a group
                // number, which rank turns into a vertex number below.
                if (group[v] == UNSET) {
                    std::size_t bucket = keys.hash(v) & (capacity - 1);
                    while (table[bucket] != UNSET && !keys.equal(representatives[table[bucket]], v))
                        bucket = (bucket + 1) & (capacity - 1);
                    if (table[bucket] == UNSET) {
                        table[bucket] = std::uint32_t(representatives.size());
                        representatives.push_back(v);
                    }
                    group[v] = table[bucket];
                }
                slot = group[v];
            }
        }

        // New vertex k is the k-th distinct vertex in key order.
        std::vector<std::pair<std::uint64_t, std::uint32_t>> order(representatives.size());
        for (std::uint32_t g = 0; g < representatives.size(); ++g)
            order[g] = {keys.prefix(representatives[g]), g};
        // Representatives differ in their bytes, so no two tie and the result does not depend on
        // the order they were found in.
        std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first)
                return a.first < b.first;
            return keys.lessAfterPrefix(representatives[a.second], representatives[b.second]);
        });
        keyCount = std::uint32_t(order.size());
        std::vector<std::uint32_t> rank(order.size());
        merged.resize(std::size_t(keyCount) * stride);
        for (std::uint32_t k = 0; k < keyCount; ++k) {
            rank[order[k].second] = k;
            std::memcpy(merged.data() + std::size_t(k) * stride, keys.at(representatives[order[k].second]), stride);
        }
        for (std::size_t b = 0; b < buffers.size(); ++b) {
            const std::vector<std::uint32_t>& list = slots[b];
            if (list.empty())
                continue;
            DisplayBufferLock lock(*buffers[b], BufferBase::LOCK_WRITE);
            for (std::size_t p = 0; p < list.size(); ++p)
                IndexBuffer::writeIndex(lock.data(), indexSize, std::uint32_t(p), rank[list[p]]);
        }
    }
    vertices.setCount(keyCount);
    if (keyCount == 0)
        return;
    DisplayBufferLock lock(vertices, BufferBase::LOCK_WRITE);
    std::memcpy(lock.data(), merged.data(), merged.size());
}

// Vertex normals are left to calculateVertexNormals. The other modes rebuild the buffer with three
// vertices per triangle, so that a corner shared by several faces can take a different normal in
// each. An unknown value changes nothing.
void MeshNormalizer::generateNormals(Visual& visual, std::int32_t operation)
{
    if (operation == GENERATE_VERTEX_NORMALS) {
        calculateVertexNormals(visual);
        return;
    }
    if (operation != GENERATE_FACE_NORMALS && operation != GENERATE_MIXED_NORMALS &&
        operation != FACE_NORMALS_IN_TEXTURE_SET)
        return;
    VertexBuffer& vertices = *visual.getVertexBuffer();
    if (!vertices.getFormat().hasFlag(VertexFormat::VF_NORMAL) && operation == FACE_NORMALS_IN_TEXTURE_SET)
        calculateVertexNormals(visual);
    VertexFormat format = vertices.getFormat();
    if (!format.hasFlag(VertexFormat::VF_NORMAL))
        format.addAttribute(VertexAttribute::NORMAL);
    const VertexAttribute* extra = nullptr;
    if (operation == FACE_NORMALS_IN_TEXTURE_SET) {
        // Sets count from 0, so the current count names the first free one: with two sets in use
        // it asks for set 2.
        const quarn::core::Identifier set =
            VertexFormat::textureCoordinateAttribute(int(format.getTextureCoordinateCount()));
        if (!set.isValid())
            QUARN_THROW(quarn::core::Exception, "No texture-coordinate set left for the face normals");
        format.addAttribute(VertexAttribute(set, 3, VertexAttribute::TYPE_FLOAT));
        extra = &format.getAttribute(set);
    }
    const VertexAccess normal(format, VertexAttribute::NORMAL.getIdentifier());
    const VertexAccess faceNormalSet(format, extra ? extra->getIdentifier() : quarn::core::Identifier());

    // Each sub-mesh keeps its own triangles, so every index buffer is
    // rebuilt against the new vertices.
    const std::uint32_t oldCount = vertices.getVertexCount();
    const VertexFormat& oldFormat = vertices.getFormat();
    std::vector<SubMeshTriangles> perSubMesh(visual.getSubMeshes().size());
    std::uint64_t triangleCount = 0;
    {
        DisplayBufferLock lock(vertices, BufferBase::LOCK_READ);
        const std::uint32_t stride = oldFormat.getStride();
        const VertexAccess positions(oldFormat, VertexAttribute::POSITION.getIdentifier());
        for (std::size_t s = 0; s < perSubMesh.size(); ++s) {
            IndexBuffer* indices = visual.getSubMeshes()[s]->getIndexBuffer();
            if (!indices)
                continue;
            quarn::objects::walkTriangles(*indices, oldCount, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                perSubMesh[s].corners.push_back({a, b, c});
                perSubMesh[s].normals.push_back(
                    faceNormal(lock.data(), stride, positions, {a, b, c}));
            });
            triangleCount += perSubMesh[s].corners.size();
        }
    }
    // Counted in 64 bits: 1431655766 triangles make 4294967298 corners, which would wrap to 2 in
    // 32 bits instead of being refused.
    const std::uint64_t newCount = triangleCount * 3;
    if (newCount > 0xFFFFFFFFu)
        QUARN_THROW(quarn::core::Exception, "Too many vertices for one mesh: " + std::to_string(newCount));

    // Each triangle adds a unit normal, so large and small faces weigh the same. The sums are kept
    // per old vertex, which is why apply merges before this mode.
    std::vector<float> sums;
    if (operation == GENERATE_MIXED_NORMALS) {
        sums.assign(std::size_t(oldCount) * 3, 0.0f);
        for (const SubMeshTriangles& triangles : perSubMesh)
            for (std::size_t t = 0; t < triangles.corners.size(); ++t)
                for (std::uint32_t v : triangles.corners[t])
                    for (int k = 0; k < 3; ++k)
                        sums[std::size_t(v) * 3 + k] += triangles.normals[t][k];
    }

    // Built apart, since an old vertex may be read many times while new ones are written; copy
    // then brings the result into the visual's own buffer object.
    quarn::core::RefPtr<VertexBuffer> rebuilt = new VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_DYNAMIC_DRAW);
    rebuilt->setFormat(format);
    rebuilt->setCount(std::uint32_t(newCount));
    if (newCount > 0) {
        quarn::graphics::VertexIterator source(vertices, BufferBase::LOCK_READ);
        quarn::graphics::VertexIterator target(*rebuilt, BufferBase::LOCK_WRITE);
        // The order is sub-mesh, triangle, corner. The index loop at the end counts next in the
        // same order, so changing one means changing the other.
        for (const SubMeshTriangles& triangles : perSubMesh) {
            for (std::size_t t = 0; t < triangles.corners.size(); ++t) {
                const float* face = triangles.normals[t].data();
                for (std::uint32_t v : triangles.corners[t]) {
                    VertexBuffer::copyAttributes(target, source, std::int32_t(v));
                    std::uint8_t* out = target.getPosition();
                    if (operation == GENERATE_FACE_NORMALS) {
                        normal.write(out, face);
                    } else if (operation == FACE_NORMALS_IN_TEXTURE_SET) {
                        faceNormalSet.write(out, face);
                    } else {
                        float mixed[3];
                        // The sum already includes this face, so the face counts twice. Where
                        // three perpendicular triangles meet, the sum is (1,1,1); for the face
                        // (0,0,1) this gives (0.5, 0.5, 1), scaled to about (0.41, 0.41, 0.82).
                        for (int k = 0; k < 3; ++k)
                            mixed[k] = (face[k] + sums[std::size_t(v) * 3 + k]) / 2.0f;
                        const float length = std::sqrt(mixed[0] * mixed[0] + mixed[1] * mixed[1] + mixed[2] * mixed[2]);
                        if (length > 0.0f) {
                            for (float& m : mixed)
                                m /= length;
                            normal.write(out, mixed);
                        }
                    }
                    ++target;
                }
            }
        }
    }
    vertices.copy(*rebuilt);
    if (visual.getSubMeshes().empty())
        visual.createSubMesh(nullptr, quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    const std::uint32_t indexSize = indexSizeForVertexCount(newCount);
    std::uint32_t next = 0;
    for (std::size_t s = 0; s < visual.getSubMeshes().size(); ++s) {
        quarn::objects::SubMesh& subMesh = *visual.getSubMeshes()[s];
        if (!subMesh.getIndexBuffer())
            subMesh.setIndexBuffer(quarn::graphics::IndexBufferRefPtr(
                quarn::graphics::Display::instance().createIndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW)).get());
        IndexBuffer* indices = subMesh.getIndexBuffer();
        const std::uint32_t count = s < perSubMesh.size() ? std::uint32_t(perSubMesh[s].corners.size() * 3) : 0;
        if (!indices) {
            next += count;
            continue;
        }
        indices->setSizeInBytes(0);
        indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
        indices->setElementSize(indexSize);
        indices->setCount(count);
        if (count == 0)
            continue;
        DisplayBufferLock lock(*indices, BufferBase::LOCK_WRITE);
        // There is one vertex per corner, so the indices just count up across sub-meshes: 2
        // triangles and then 1 get 0 to 5 and 6 to 8.
        for (std::uint32_t p = 0; p < count; ++p)
            IndexBuffer::writeIndex(lock.data(), indexSize, p, next++);
    }
}

} // namespace quarn::visuals
