#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexattributeids.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/modules/mesh/positionreader.h"
#include "quarn/modules/mesh/splitterweld.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/visuals/indexsize.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::mesh {

using quarn::math::Vector;

std::pair<std::size_t, std::size_t> MeshSplitter::partRange(std::uint16_t part) const
{
    const Triangle low{part, 0, {0, 0, 0}}, high{part, 0xffff, {0, 0, 0}};
    const auto first = std::lower_bound(m_triangles.begin(), m_triangles.end(), low, triangleLess);
    const auto last = std::upper_bound(first, m_triangles.end(), high, triangleLess);
    return {std::size_t(first - m_triangles.begin()), std::size_t(last - m_triangles.begin())};
}

std::uint16_t MeshSplitter::separateConnectedParts(std::uint16_t part, std::uint16_t firstId)
{
    if (firstId == 0) {
        // Piece 0 marks a triangle not yet reached.
        QUARN_LOG(LOG_WARNING) << "Pieces are numbered from 1, not 0" << std::endl;
        return 0;
    }
    // Every vertex's representative, kept while no position changes: the
    // two sides of a cut are separated one after the other on one welding.
    const std::uint32_t vertexCount = getVertexCount();
    if (!m_partsWeldValid || m_partsWeld.size() != vertexCount) {
        std::vector<WeldRecord> records;
        records.reserve(vertexCount);
        const PositionReader position(m_format, m_vertexData);
        for (std::uint32_t v = 0; v < vertexCount; ++v)
            records.push_back(weldRecord(position, v));
        // Only which vertices share a representative counts here.
        m_partsWeldOrderFree = weldPositions(records, true);
        m_partsWeld.resize(vertexCount);
        for (const WeldRecord& record : records)
            m_partsWeld[record.vertex] = record.representative;
        m_partsWeldValid = true;
    }
    const std::vector<std::uint32_t>& representative = m_partsWeld;

    // Triangles that share a representative are joined, so the pieces are
    // the sets of representatives joined through the part's triangles: each
    // set has a root (a union-find over the representatives, its paths
    // halved as they are walked), and a piece is numbered when its first
    // triangle in list order comes, as flooding from that triangle would.
    std::vector<std::uint32_t>& parent = m_partsParent;
    parent.resize(vertexCount);
    std::iota(parent.begin(), parent.end(), 0u);
    const auto root = [&parent](std::uint32_t r) {
        while (parent[r] != r) {
            parent[r] = parent[parent[r]];
            r = parent[r];
        }
        return r;
    };
    for (const Triangle& triangle : m_triangles) {
        if (triangle.part != part)
            continue;
        const std::uint32_t a = root(representative[triangle.v[0]]);
        for (int k = 1; k < 3; ++k) {
            const std::uint32_t b = root(representative[triangle.v[k]]);
            if (b != a)
                parent[b] = a;
        }
    }
    // A root's piece number, 0 until its first triangle.
    std::vector<std::uint32_t>& pieceOfRoot = m_partsPieceOfRoot;
    pieceOfRoot.assign(vertexCount, 0);
    std::vector<std::uint32_t> piece(m_triangles.size(), 0);
    std::uint32_t next = firstId;
    for (std::size_t t = 0; t < m_triangles.size(); ++t) {
        if (m_triangles[t].part != part)
            continue;
        std::uint32_t& number = pieceOfRoot[root(representative[m_triangles[t].v[0]])];
        if (number == 0)
            number = next++;
        piece[t] = number;
    }
    const std::uint32_t count = next - firstId;
    if (next > 0xffff) {
        QUARN_LOG(LOG_WARNING) << "Cannot number " << count << " pieces from " << firstId
                               << ": part numbers end at 65535" << std::endl;
        return 0;
    }
    for (std::size_t t = 0; t < m_triangles.size(); ++t)
        if (piece[t] != 0)
            m_triangles[t].part = std::uint16_t(piece[t]);
    return std::uint16_t(count);
}

bool MeshSplitter::computeBounds(std::uint16_t part, Vector& min, Vector& max) const
{
    const auto [first, last] = partRange(part);
    if (first == last)
        return false;
    const PositionReader position(m_format, m_vertexData);
    min = max = position(m_triangles[first].v[0]);
    for (std::size_t t = first; t < last; ++t)
        for (std::uint32_t v : m_triangles[t].v) {
            const Vector p = position(v);
            min = Vector(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
            max = Vector(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        }
    return true;
}

namespace {

bool samePoint(const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Calls visit(from, to) for each edge of the triangles [first, last) between
// two different welded ends, in the triangles' order.
template <class Visit>
void forEachWeldedEdge(const std::vector<MeshSplitter::Triangle>& triangles, std::size_t first, std::size_t last,
                       const std::uint32_t* representative, Visit&& visit)
{
    for (std::size_t t = first; t < last; ++t) {
        std::uint32_t r[3];
        for (int i = 0; i < 3; ++i)
            r[i] = representative[triangles[t].v[i]];
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t from = r[i], to = r[(i + 1) % 3];
            if (from != to)
                visit(from, to);
        }
    }
}

} // namespace

float MeshSplitter::computeVolume(std::uint16_t part) const
{
    Vector min, max;
    if (!computeBounds(part, min, max))
        return 0.0f;
    const auto [first, last] = partRange(part);
    return volumeInBox(first, last, min, max);
}

float MeshSplitter::volumeInBox(std::size_t first, std::size_t last, const Vector& min, const Vector& max) const
{
    const Vector centre = (min + max) * 0.5f;

    // A closed piece (every edge met once each way) has an exact signed
    // volume whatever its shape; an open one only the star-shaped estimate.
    double signedSum = 0.0, unsignedSum = 0.0;
    bool positive = false, negative = false;
    const PositionReader position(m_format, m_vertexData);
    for (std::size_t t = first; t < last; ++t) {
        const std::uint32_t* v = m_triangles[t].v;
        const Vector a = position(v[0]) - centre, b = position(v[1]) - centre, d = position(v[2]) - centre;
        if (samePoint(a, b) || samePoint(b, d) || samePoint(a, d))
            continue;
        const double tetra = double(a.dot(b.cross(d)));
        signedSum += tetra;
        unsignedSum += std::fabs(tetra);
        positive |= tetra > 0.0;
        negative |= tetra < 0.0;
    }
    // Finite tetrahedra all of one sign add up to the same magnitude either
    // way, rounding included (a negative sum is the positive one negated
    // step by step): the closedness check cannot change the answer then.
    const bool oneSign = !(positive && negative) && std::isfinite(signedSum);
    const bool closed = oneSign || isClosedByPosition(first, last);
    return float((closed ? std::fabs(signedSum) : unsignedSum) * 0.16666667);
}

std::uint32_t MeshSplitter::beginMarking() const
{
    const std::size_t count = getVertexCount();
    if (m_marks.size() < count)
        m_marks.resize(count, 0);
    if (m_vertexValues.size() < count)
        m_vertexValues.resize(count);
    // Stamps start at 1, so that new and cleared marks mark nothing.
    if (++m_markStamp == 0) {
        std::fill(m_marks.begin(), m_marks.end(), 0);
        m_markStamp = 1;
    }
    return m_markStamp;
}

bool MeshSplitter::isClosedByPosition(std::size_t first, std::size_t last) const
{
    if (first == last)
        return false;
    // Seams duplicate vertices at one position, so edges compare welded.
    // Vertices at exactly one place always weld together: when the edges
    // balance between places they balance welded too, and an edge longer
    // than two epsilons keeps its ends apart, so that the welding is needed
    // only where places alone leave the answer open.
    const std::uint32_t stamp = beginMarking();
    std::vector<std::uint32_t> vertices;
    std::uint32_t low = ~std::uint32_t(0), high = 0;
    for (std::size_t t = first; t < last; ++t)
        for (std::uint32_t v : m_triangles[t].v)
            if (m_marks[v] != stamp) {
                m_marks[v] = stamp;
                vertices.push_back(v);
                low = std::min(low, v);
                high = std::max(high, v);
            }
    // The pieces' welding of every vertex still stands (a piece measured
    // right after separateConnectedParts): when each of these vertices was
    // welded onto one of them, no vertex outside took part in their groups
    // (welding in distance order, an outside vertex can change a group here
    // only by taking one of these vertices), so welding them alone gives
    // the same groups and the edges are compared by those representatives.
    // Vertices at one place always share a group, so the places need no
    // comparison of their own first.
    // Otherwise a vertex outside lies within the epsilon of one of these,
    // as on a mesh whose seams need welding: the places alone would not
    // tell, so the welding of their own comes at once. (Closed between
    // places is closed welded, so either way gives the same answer.)
    if (m_partsWeldValid && m_partsWeldOrderFree && m_partsWeld.size() == getVertexCount()) {
        const bool ownGroups = std::all_of(vertices.begin(), vertices.end(),
                                           [&](std::uint32_t v) { return m_marks[m_partsWeld[v]] == stamp; });
        if (ownGroups) {
            bool any = false;
            return edgesBalance(first, last, m_partsWeld.data(), any) && any;
        }
    } else if (closedByPlace(first, last, vertices)) {
        return true;
    }
    // One record per vertex, in vertex order: welding compares every record
    // with its neighbours, and a vertex's corners would all be alike.
    // In vertex order: read off the marks where they are dense, sorted
    // where they are sparse.
    if (std::size_t(high - low) < 8 * vertices.size()) {
        vertices.clear();
        for (std::uint32_t v = low; v <= high; ++v)
            if (m_marks[v] == stamp)
                vertices.push_back(v);
    } else {
        std::sort(vertices.begin(), vertices.end());
    }
    std::vector<WeldRecord> records;
    records.reserve(vertices.size());
    const PositionReader position(m_format, m_vertexData);
    for (std::uint32_t v : vertices)
        records.push_back(weldRecord(position, v));
    // Each vertex has one record, so the representatives need no vertex
    // order; only which vertices share one counts.
    weldPositions(records, true);
    std::uint32_t* representative = m_vertexValues.data();
    for (const WeldRecord& record : records)
        representative[record.vertex] = record.representative;
    bool any = false;
    return edgesBalance(first, last, representative, any) && any;
}

bool MeshSplitter::closedByPlace(std::size_t first, std::size_t last, const std::vector<std::uint32_t>& vertices) const
{
    // Each vertex's value becomes the first of the part's vertices at its
    // exact place, found in an open-addressed table of places.
    const PositionReader position(m_format, m_vertexData);
    std::size_t capacity = 16;
    while (capacity < 2 * vertices.size())
        capacity *= 2;
    std::vector<std::uint32_t> slots(capacity, ~std::uint32_t(0));
    std::uint32_t* place = m_vertexValues.data();
    for (std::uint32_t v : vertices) {
        const Vector p = position(v);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
        std::uint32_t bits[3];
        std::memcpy(&bits[0], &p.x, 4);
        std::memcpy(&bits[1], &p.y, 4);
        std::memcpy(&bits[2], &p.z, 4);
        const std::uint64_t hash = (std::uint64_t(bits[0]) * 0x9E3779B97F4A7C15ull) ^
                                   (std::uint64_t(bits[1]) * 0xC2B2AE3D27D4EB4Full) ^
                                   (std::uint64_t(bits[2]) * 0x165667B19E3779F9ull);
        std::size_t slot = std::size_t(hash >> 32) & (capacity - 1);
        for (;;) {
            const std::uint32_t other = slots[slot];
            if (other == ~std::uint32_t(0)) {
                slots[slot] = v;
                place[v] = v;
                break;
            }
            const Vector q = position(other);
            if (std::memcmp(&q.x, &p.x, 4) == 0 && std::memcmp(&q.y, &p.y, 4) == 0 && std::memcmp(&q.z, &p.z, 4) == 0) {
                place[v] = other;
                break;
            }
            slot = (slot + 1) & (capacity - 1);
        }
    }
    bool any = false;
    if (!edgesBalance(first, last, place, any) || !any)
        return false;
    // Two vertices that weld lie within two epsilons of each other (each
    // within one of the vertex they weld onto); a longer edge, with room
    // for rounding, has ends that stay apart.
    constexpr double APART = 2.5 * double(WELD_EPSILON);
    for (std::size_t t = first; t < last; ++t)
        for (int i = 0; i < 3; ++i) {
            const Vector a = position(m_triangles[t].v[i]), b = position(m_triangles[t].v[(i + 1) % 3]);
            const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
            if (dx * dx + dy * dy + dz * dz >= APART * APART)
                return true;
        }
    return false;
}

bool MeshSplitter::edgesBalance(std::size_t first, std::size_t last, const std::uint32_t* representative,
                                bool& any) const
{
    // Closed when every welded edge runs as often one way as the other.
    // The edges are grouped by their lower representative in one counting
    // pass, as the triangles lie (neighbours in the list share ends, so the
    // groups are written close together), and each group is summed per
    // other end: linear, with no table probed at random.
    any = false;
    if (first == last)
        return true;
    std::uint32_t low = ~std::uint32_t(0), high = 0;
    for (std::size_t t = first; t < last; ++t)
        for (std::uint32_t v : m_triangles[t].v) {
            low = std::min(low, representative[v]);
            high = std::max(high, representative[v]);
        }
    // m_edgeBuckets[k] counts, then starts, then ends the group of lower end
    // low + k.
    std::vector<std::uint32_t>& bucket = m_edgeBuckets;
    bucket.assign(std::size_t(high - low) + 1, 0);
    std::size_t edges = 0;
    forEachWeldedEdge(m_triangles, first, last, representative, [&](std::uint32_t from, std::uint32_t to) {
        ++bucket[std::min(from, to) - low];
        ++edges;
    });
    if (edges == 0)
        return true;
    any = true;
    std::uint32_t start = 0;
    for (std::uint32_t& b : bucket) {
        const std::uint32_t count = b;
        b = start;
        start += count;
    }
    m_edgeEnds.resize(edges);
    EdgeEnd* ends = m_edgeEnds.data();
    forEachWeldedEdge(m_triangles, first, last, representative, [&](std::uint32_t from, std::uint32_t to) {
        if (from < to)
            ends[bucket[from - low]++] = {to, 1};
        else
            ends[bucket[to - low]++] = {from, -1};
    });
    // Each group sorted by the other end, then summed run by run: a vertex
    // has a handful of edges, which an insertion sort puts in order fastest;
    // a long group (a wide fan) goes to std::sort.
    constexpr std::uint32_t SHORT_GROUP = 32;
    const auto byOther = [](const EdgeEnd& a, const EdgeEnd& b) { return a.other < b.other; };
    std::uint32_t begin = 0;
    for (const std::uint32_t end : bucket) {
        if (end - begin <= SHORT_GROUP) {
            for (std::uint32_t i = begin + 1; i < end; ++i) {
                const EdgeEnd moving = ends[i];
                std::uint32_t j = i;
                for (; j > begin && ends[j - 1].other > moving.other; --j)
                    ends[j] = ends[j - 1];
                ends[j] = moving;
            }
        } else {
            std::sort(ends + begin, ends + end, byOther);
        }
        int balance = 0;
        for (std::uint32_t i = begin; i < end; ++i) {
            balance += ends[i].step;
            if (i + 1 == end || ends[i + 1].other != ends[i].other) {
                if (balance != 0)
                    return false;
                balance = 0;
            }
        }
        begin = end;
    }
    return true;
}

Vector MeshSplitter::computeCentroid(std::uint16_t part) const
{
    const auto [first, last] = partRange(part);
    if (first == last)
        return Vector(0.0f, 0.0f, 0.0f, 1.0f);
    Vector sum(0.0f, 0.0f, 0.0f);
    float area = 0.0f;
    const PositionReader position(m_format, m_vertexData);
    for (std::size_t t = first; t < last; ++t) {
        const Vector p = position(m_triangles[t].v[0]), q = position(m_triangles[t].v[1]),
                     r = position(m_triangles[t].v[2]);
        // Vector::length's sqrt of the squared length, without the call.
        const float a = 0.5f * std::sqrt((r - p).cross(q - p).lengthsq());
        sum = sum + (p + q + r) * (0.33333334f * a);
        area += a;
    }
    if (!(area > 0.0f)) {
        // No area to weigh by: the middle of the part's box.
        Vector min, max;
        computeBounds(part, min, max);
        const Vector centre = (min + max) * 0.5f;
        return Vector(centre.x, centre.y, centre.z, 1.0f);
    }
    const Vector result = sum * (1.0f / area);
    return Vector(result.x, result.y, result.z, 1.0f);
}

Vector MeshSplitter::computeCentroidAndVolume(std::uint16_t part, float& volume) const
{
    const auto [first, last] = partRange(part);
    volume = 0.0f;
    if (first == last)
        return Vector(0.0f, 0.0f, 0.0f, 1.0f);
    Vector sum(0.0f, 0.0f, 0.0f);
    float area = 0.0f;
    const PositionReader position(m_format, m_vertexData);
    Vector min = position(m_triangles[first].v[0]), max = min;
    for (std::size_t t = first; t < last; ++t) {
        const Vector p = position(m_triangles[t].v[0]), q = position(m_triangles[t].v[1]),
                     r = position(m_triangles[t].v[2]);
        const float a = 0.5f * std::sqrt((r - p).cross(q - p).lengthsq());
        sum = sum + (p + q + r) * (0.33333334f * a);
        area += a;
        for (const Vector* c : {&p, &q, &r}) {
            min = Vector(std::min(min.x, c->x), std::min(min.y, c->y), std::min(min.z, c->z));
            max = Vector(std::max(max.x, c->x), std::max(max.y, c->y), std::max(max.z, c->z));
        }
    }
    volume = volumeInBox(first, last, min, max);
    if (!(area > 0.0f)) {
        const Vector centre = (min + max) * 0.5f;
        return Vector(centre.x, centre.y, centre.z, 1.0f);
    }
    const Vector result = sum * (1.0f / area);
    return Vector(result.x, result.y, result.z, 1.0f);
}

void MeshSplitter::transformTexCoords(const quarn::math::Matrix& matrix, std::uint16_t part, int textureSet)
{
    const quarn::graphics::VertexAttribute* attribute =
        m_format.findAttribute(quarn::graphics::VertexFormat::textureCoordinateAttribute(textureSet));
    if (!attribute || attribute->getType() != quarn::graphics::VertexAttribute::TYPE_FLOAT || attribute->getSize() < 2)
        return;
    const Triangle key{part, CAP_SUB_MESH, {0, 0, 0}};
    const auto range = std::equal_range(m_triangles.begin(), m_triangles.end(), key, triangleLess);
    // Each vertex once; each is moved on its own, so in any order.
    const std::uint32_t stamp = beginMarking();
    std::vector<std::uint32_t> vertices;
    for (auto it = range.first; it != range.second; ++it)
        for (std::uint32_t v : it->v)
            if (m_marks[v] != stamp) {
                m_marks[v] = stamp;
                vertices.push_back(v);
            }
    for (std::uint32_t v : vertices) {
        float uv[2];
        std::uint8_t* at = vertexAt(v) + attribute->getOffset();
        std::memcpy(uv, at, sizeof uv);
        const float out[2] = {matrix(0, 0) * uv[0] + matrix(0, 1) * uv[1] + matrix(0, 3),
                              matrix(1, 0) * uv[0] + matrix(1, 1) * uv[1] + matrix(1, 3)};
        std::memcpy(at, out, sizeof out);
    }
}

std::uint32_t MeshSplitter::buildMesh(std::uint16_t part, const quarn::math::Matrix& matrix,
                                      quarn::objects::Visual& visual) const
{
    const auto [first, last] = partRange(part);
    const std::uint32_t stride = m_format.getStride();
    // A vertex's place in the output is its value once marked.
    const std::uint32_t stamp = beginMarking();
    std::uint32_t* remap = m_vertexValues.data();
    std::vector<std::uint32_t> order;
    std::uint32_t used = 0;
    for (std::size_t t = first; t < last; ++t)
        for (std::uint32_t v : m_triangles[t].v)
            if (m_marks[v] != stamp) {
                m_marks[v] = stamp;
                remap[v] = used++;
                order.push_back(v);
            }
    std::vector<std::uint8_t> bytes(std::size_t(used) * stride);
    for (std::uint32_t k = 0; k < used; ++k)
        std::memcpy(bytes.data() + std::size_t(k) * stride, vertexAt(order[k]), stride);
    if (used == 0)
        return 0;

    // Positions move by the matrix; every other attribute is copied.
    MeshSplitter output;
    output.m_format = m_format;
    output.m_vertexData = std::move(bytes);
    // The position attribute looked up once, as getPosition and setPosition
    // would for each vertex.
    const quarn::visuals::VertexAccess access(m_format, quarn::graphics::vertexattributeids::POSITION);
    for (std::uint32_t v = 0; v < used; ++v) {
        std::uint8_t* at = output.vertexAt(v);
        float p[3];
        access.read(at, p);
        const float moved[3] = {matrix(0, 0) * p[0] + matrix(0, 1) * p[1] + matrix(0, 2) * p[2] + matrix(0, 3),
                                matrix(1, 0) * p[0] + matrix(1, 1) * p[1] + matrix(1, 2) * p[2] + matrix(1, 3),
                                matrix(2, 0) * p[0] + matrix(2, 1) * p[1] + matrix(2, 2) * p[2] + matrix(2, 3)};
        access.write(at, moved);
    }

    using quarn::graphics::DisplayBuffer;
    using quarn::graphics::IndexBuffer;
    quarn::graphics::VertexBuffer* vertices = visual.getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    if (vertices) {
        vertices->setSizeInBytes(0);
        vertices->setFormat(m_format);
        vertices->setCount(used);
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
        if (lock.data())
            std::memcpy(lock.data(), output.m_vertexData.data(), output.m_vertexData.size());
    }

    // 65535 is kept free of 16-bit buffers: it restarts primitives.
    const std::uint32_t indexSize = used < 65535 ? 2 : 4;
    for (std::size_t run = first; run < last;) {
        std::size_t end = run;
        while (end < last && m_triangles[end].subMesh == m_triangles[run].subMesh)
            ++end;
        quarn::objects::SubMesh* subMesh = visual.createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW);
        IndexBuffer* indices = subMesh ? subMesh->getIndexBuffer() : nullptr;
        if (indices) {
            indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
            indices->setSizeInBytes(0);
            indices->setElementSize(indexSize);
            indices->setCount(std::uint32_t((end - run) * 3));
            quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
            // Little-endian bytes, as IndexBuffer::writeIndex lays them out,
            // without a call per index.
            if (std::uint8_t* out = lock.data())
                for (std::size_t t = run; t < end; ++t)
                    for (std::uint32_t v : m_triangles[t].v) {
                        if (indexSize == 2) {
                            out[0] = static_cast<std::uint8_t>(remap[v]);
                            out[1] = static_cast<std::uint8_t>(remap[v] >> 8);
                        } else {
                            for (std::uint32_t i = 0; i < indexSize; ++i)
                                out[i] = static_cast<std::uint8_t>(remap[v] >> (8 * i));
                        }
                        out += indexSize;
                    }
        }
        run = end;
    }
    return std::uint32_t(last - first);
}

} // namespace quarn::mesh
