/*
 * Keeps a mesh as raw vertex bytes and a list of triangles tagged with part and sub-mesh, and cuts
 * one part along a plane. readTriangles and readVertices fill the two halves in either order, and
 * completeRead drops triangles with bad corners once both have arrived. splitByPlane then hands a
 * part's triangles to a front and a back part, makes shared vertices on the crossed edges, joins
 * needless pieces with mergeFans and reports the edges of the cut. Triangles name vertices by
 * index and new vertices go to the end, so existing indices hold through a cut.
 */
#include "quarn/modules/mesh/meshsplitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexattributeids.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/mesh/positionreader.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::mesh {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexAttribute;
using quarn::math::Vector;
namespace ids = quarn::graphics::vertexattributeids;

namespace {

// Appends the buffer's triangles to out, all as part 1. Other primitive types, other index sizes,
// fewer than three indices or a lock without data add nothing, and the sub-mesh then simply has no
// triangles.
void readIndexBuffer(IndexBuffer& indices, std::uint16_t subMesh, std::vector<MeshSplitter::Triangle>& out)
{
    const IndexBuffer::Type type = indices.getPrimitiveType();
    const std::uint32_t size = indices.getElementSize();
    if ((type != IndexBuffer::TRIANGLE_LIST && type != IndexBuffer::TRIANGLE_STRIP) || (size != 2 && size != 4))
        return;
    const std::uint32_t count = indices.getIndexCount();
    if (count < 3)
        return;
    quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_READ);
    const std::uint8_t* data = lock.data();
    if (!data)
        return;
    auto at = [&](std::uint32_t p) { return IndexBuffer::readIndex(data, size, p); };
    if (type == IndexBuffer::TRIANGLE_LIST) {
        // Leftover indices at the end form no triangle: with 7 indices k takes 0 and 3, and index
        // 6 is ignored.
        for (std::uint32_t k = 0; k + 2 < count; k += 3)
            out.push_back({1, subMesh, {at(k), at(k + 1), at(k + 2)}});
        return;
    }
    for (std::uint32_t k = 0; k + 2 < count; ++k) {
        std::uint32_t a = at(k), b = at(k + 1);
        const std::uint32_t c = at(k + 2);
        // A triangle with a repeated corner covers no area. Skipping it still advances k, so the
        // parity used below stays that of the position in the strip.
        if (a == b || b == c || a == c)
            continue;
        // Every second strip triangle runs the other way round, so its first two corners change
        // places: the strip 0 1 2 3 gives (0, 1, 2) and (2, 1, 3), wound alike.
        if (k & 1)
            std::swap(a, b);
        out.push_back({1, subMesh, {a, b, c}});
    }
}

} // namespace

std::uint32_t MeshSplitter::getVertexCount() const
{
    // A stride of 0 gives no vertices instead of a division by zero.
    const std::uint32_t stride = m_format.getStride();
    return stride ? std::uint32_t(m_vertexData.size() / stride) : 0;
}

Vector MeshSplitter::getPosition(std::uint32_t vertex) const
{
    float p[3];
    quarn::visuals::VertexAccess(m_format, ids::POSITION).read(vertexAt(vertex), p);
    return Vector(p[0], p[1], p[2]);
}

void MeshSplitter::setPosition(std::uint32_t vertex, const Vector& position)
{
    // clear, readVertices and appendZeroVertex reset this flag too; a new method that changes
    // vertex data has to do the same.
    m_partsWeldValid = false;
    const float p[3] = {position.x, position.y, position.z};
    quarn::visuals::VertexAccess(m_format, ids::POSITION).write(vertexAt(vertex), p);
}

void MeshSplitter::sortTriangles()
{
    // A stable byte-wise radix sort on (part, sub-mesh): the order of
    // triangleLess with ties kept in place, as a stable sort gives, in a
    // pass per byte that differs between triangles.
    const std::size_t count = m_triangles.size();
    // Besides saving work, the early return guarantees at least two triangles below, so partLow
    // and partHigh hold real part numbers.
    if (count < 2 || std::is_sorted(m_triangles.begin(), m_triangles.end(), triangleLess))
        return;
    auto keyOf = [](const Triangle& t) { return (std::uint32_t(t.part) << 16) | t.subMesh; };
    // Few (part, sub-mesh) pairs, as between cuts: one counting pass over
    // their buckets in key order, into a list with the same room.
    std::uint32_t partLow = 0xffff, partHigh = 0, subHigh = 0;
    for (const Triangle& t : m_triangles) {
        partLow = std::min<std::uint32_t>(partLow, t.part);
        partHigh = std::max<std::uint32_t>(partHigh, t.part);
        subHigh = std::max<std::uint32_t>(subHigh, t.subMesh);
    }
    const std::size_t subs = std::size_t(subHigh) + 1, buckets = (std::size_t(partHigh) - partLow + 1) * subs;
    if (buckets <= MAX_COUNTING_BUCKETS) {
        // After the running sum, start[b] is the number of triangles in the buckets before b,
        // which is where b's first one goes; each placement moves it on by one, so ties keep their
        // order. With partLow 3 and two sub-meshes, part 4 with sub-mesh 1 falls into bucket (4 -
        // 3) * 2 + 1 = 3.
        std::vector<std::size_t> start(buckets + 1, 0);
        auto bucketOf = [&](const Triangle& t) { return std::size_t(t.part - partLow) * subs + t.subMesh; };
        for (const Triangle& t : m_triangles)
            ++start[bucketOf(t) + 1];
        for (std::size_t b = 0; b < buckets; ++b)
            start[b + 1] += start[b];
        m_sortBuffer.reserve(m_triangles.capacity());
        m_sortBuffer.resize(count);
        for (const Triangle& t : m_triangles)
            m_sortBuffer[start[bucketOf(t)]++] = t;
        m_triangles.swap(m_sortBuffer);
        return;
    }
    // The bits in which some key differs from the first.
    const std::uint32_t firstKey = keyOf(m_triangles.front());
    std::uint32_t differs = 0;
    // A byte that is zero in differs is the same in all keys and needs no pass: keys 0x01000002
    // and 0x02030002 differ by 0x03030000, so shifts 0 and 8 are skipped.
    for (const Triangle& t : m_triangles)
        differs |= keyOf(t) ^ firstKey;
    std::vector<Triangle> buffer(count);
    // The passes go back and forth; the list keeps its own storage (and
    // the room reserved in it).
    std::vector<Triangle>* from = &m_triangles;
    std::vector<Triangle>* to = &buffer;
    for (int shift = 0; shift < 32; shift += 8) {
        if (((differs >> shift) & 0xffu) == 0)
            continue;
        std::size_t start[257] = {};
        for (const Triangle& t : *from)
            ++start[((keyOf(t) >> shift) & 0xffu) + 1];
        for (int d = 0; d < 256; ++d)
            start[d + 1] += start[d];
        for (const Triangle& t : *from)
            (*to)[start[(keyOf(t) >> shift) & 0xffu]++] = t;
        std::swap(from, to);
    }
    // After an odd number of passes the sorted triangles lie in buffer and are copied home; after
    // an even number they are there already.
    if (from != &m_triangles)
        std::copy(buffer.begin(), buffer.end(), m_triangles.begin());
}

// Only meaningful once triangles and vertices belong to the same mesh, which completeRead sees to.
// The survivors keep their order, so a sorted list stays sorted; with no vertices at all, every
// triangle goes.
void MeshSplitter::dropTrianglesPastVertices()
{
    const std::uint32_t count = getVertexCount();
    const auto outside = [count](const Triangle& t) { return t.v[0] >= count || t.v[1] >= count || t.v[2] >= count; };
    const auto end = std::remove_if(m_triangles.begin(), m_triangles.end(), outside);
    if (end == m_triangles.end())
        return;
    // The count is taken before the erase, which invalidates the iterators it is made from.
    QUARN_LOG(LOG_WARNING) << "Dropping " << (m_triangles.end() - end) << " triangles that index past the "
                           << count << " vertices" << std::endl;
    m_triangles.erase(end, m_triangles.end());
}

void MeshSplitter::clear()
{
    m_triangles.clear();
    m_vertexData.clear();
    m_format = quarn::graphics::VertexFormat();
    m_partsWeldValid = false;
    // Without this the next read could be paired with one made before the clear.
    m_halfRead = HALF_READ_NONE;
}

void MeshSplitter::readTriangles(quarn::objects::Visual& visual)
{
    m_triangles.clear();
    const auto& subMeshes = visual.getSubMeshes();
    // The position in the visual's list becomes the triangle's 16-bit sub-mesh number, so it has
    // to stay below 65536. Sub-meshes without an index buffer are passed over but keep their
    // number.
    for (std::size_t i = 0; i < subMeshes.size(); ++i)
        if (IndexBuffer* indices = subMeshes[i]->getIndexBuffer())
            readIndexBuffer(*indices, std::uint16_t(i), m_triangles);
    sortTriangles();
    completeRead(HALF_READ_TRIANGLES);
}

// Without a vertex buffer, or with a lock that yields no data, the vertex data stays empty. The
// read still counts as a half, and if it completes a pair, all the triangles are dropped.
void MeshSplitter::readVertices(quarn::objects::Visual& visual)
{
    quarn::graphics::VertexBuffer* vertices = visual.getVertexBuffer();
    m_partsWeldValid = false;
    m_vertexData.clear();
    m_format = quarn::graphics::VertexFormat();
    if (vertices) {
        m_format = vertices->getFormat();
        const std::uint32_t stride = m_format.getStride();
        // Rounds down to whole vertices: a buffer of 100 bytes with stride 32 gives 96, that is
        // three vertices.
        const std::uint32_t bytes = stride ? vertices->getSizeInBytes() / stride * stride : 0;
        if (bytes) {
            quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
            if (lock.data())
                m_vertexData.assign(lock.data(), lock.data() + bytes);
        }
    }
    completeRead(HALF_READ_VERTICES);
}

// Triangles then vertices make a pair, and so does the reverse; the same half read twice leaves
// the later one waiting for its counterpart.
void MeshSplitter::completeRead(HalfRead read)
{
    // The other half read just before belongs to the same mesh: the pair
    // is complete and its triangles can be checked. Otherwise this read
    // starts a new mesh, and whatever the splitter still holds of the last
    // one says nothing about it.
    if (m_halfRead != HALF_READ_NONE && m_halfRead != read) {
        m_halfRead = HALF_READ_NONE;
        dropTrianglesPastVertices();
        return;
    }
    m_halfRead = read;
}

// The new vertex's index is the count before growing. The resize may move the vertex data, so
// addresses from vertexAt taken earlier must not be used afterwards.
std::uint32_t MeshSplitter::appendZeroVertex()
{
    const std::uint32_t index = getVertexCount();
    m_partsWeldValid = false;
    m_vertexData.resize(m_vertexData.size() + m_format.getStride(), 0);
    return index;
}

std::uint32_t MeshSplitter::duplicateVertex(std::uint32_t vertex)
{
    const std::uint32_t index = appendZeroVertex();
    const std::uint32_t stride = m_format.getStride();
    // Both addresses are taken after the append, since it may have moved the source vertex as
    // well.
    std::memcpy(vertexAt(index), vertexAt(vertex), stride);
    return index;
}

// Adds to whatever edges already holds. Each triangle gives (v0, v1), (v1, v2) and (v2, v0) in its
// winding order, so two neighbours wound alike give their common edge once in each direction.
void MeshSplitter::collectEdges(std::vector<CutEdge>& edges) const
{
    edges.reserve(edges.size() + m_triangles.size() * 3);
    for (const Triangle& t : m_triangles)
        for (int i = 0; i < 3; ++i)
            edges.push_back({t.v[i], t.v[(i + 1) % 3], t.part, 0});
}

namespace {

// Goes through memcpy because a component need not be aligned in the vertex bytes, and mixes in
// double because float cannot hold every 32-bit integer. For t from 0 to 1 the mix stays between
// the two ends, so it fits T.
template <class T> void blendInteger(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, float t)
{
    T va, vb;
    std::memcpy(&va, a, sizeof(T));
    std::memcpy(&vb, b, sizeof(T));
    const double mixed = double(va) * (1.0 - t) + double(vb) * t;
    // Rounds towards zero: 10 and 13 at t = 0.5 mix to 11.5 and store 11, while -10 and -13 store
    // -11. liesOnEdge allows for this loss.
    const T result = static_cast<T>(std::trunc(mixed));
    std::memcpy(out, &result, sizeof(T));
}

// A width of 0 marks a type that cannot be blended; interpolateVertex and liesOnEdge both skip
// such attributes.
std::uint32_t componentBytes(VertexAttribute::Type type)
{
    switch (type) {
    case VertexAttribute::TYPE_FLOAT: return 4;
    case VertexAttribute::TYPE_DOUBLE: return 8;
    case VertexAttribute::TYPE_BYTE: case VertexAttribute::TYPE_UNSIGNED_BYTE: return 1;
    case VertexAttribute::TYPE_SHORT: case VertexAttribute::TYPE_UNSIGNED_SHORT: return 2;
    case VertexAttribute::TYPE_INT: case VertexAttribute::TYPE_UNSIGNED_INT: return 4;
    default: return 0;
    }
}

} // namespace

// Appends a vertex whose attributes are mixed from a (t = 0) and b (t = 1) and returns its index.
// An attribute that cannot be mixed keeps the zeros of appendZeroVertex.
std::uint32_t MeshSplitter::interpolateVertex(std::uint32_t a, std::uint32_t b, float t)
{
    const std::uint32_t index = appendZeroVertex();
    const std::uint32_t stride = m_format.getStride();
    const bool hasNormal = (m_format.getFlags() & quarn::graphics::VertexFormat::VF_NORMAL) != 0;
    for (const VertexAttribute& attribute : m_format.getAttributes()) {
        const std::uint32_t width = componentBytes(attribute.getType());
        const std::uint32_t offset = attribute.getOffset();
        // Keeps reads and writes inside one vertex: three floats at offset 28 would end at byte
        // 40, past a stride of 32, and are left out.
        if (width == 0 || offset + std::size_t(width) * attribute.getSize() > stride)
            continue;
        const std::uint8_t* pa = vertexAt(a) + offset;
        const std::uint8_t* pb = vertexAt(b) + offset;
        std::uint8_t* out = vertexAt(index) + offset;
        const std::uint32_t components = attribute.getSize();
        switch (attribute.getType()) {
        case VertexAttribute::TYPE_FLOAT: {
            // Attributes are at most four wide in practice: no allocation
            // per vertex for them.
            float small[8];
            std::vector<float> large;
            float* value = small;
            if (components > 8) {
                large.resize(components);
                value = large.data();
            }
            for (std::uint32_t c = 0; c < components; ++c) {
                float fa, fb;
                std::memcpy(&fa, pa + 4 * c, 4);
                std::memcpy(&fb, pb + 4 * c, 4);
                value[c] = fa * (1.0f - t) + fb * t;
            }
            // A straight mix of unit normals is too short: (1, 0, 0) and (0, 1, 0) at t = 0.5 give
            // (0.5, 0.5, 0) of length 0.707, and dividing by it restores length 1. Only normals
            // stored as floats are treated this way.
            if (hasNormal && attribute.getIdentifier() == ids::NORMAL) {
                float square = 0.0f;
                for (std::uint32_t c = 0; c < components; ++c)
                    square += value[c] * value[c];
                const float length = std::sqrt(square);
                if (length > 0.0f && std::isfinite(length)) {
                    for (std::uint32_t c = 0; c < components; ++c)
                        value[c] /= length;
                } else {
                    // Opposite normals cancel out: the nearer end's stands in.
                    std::memcpy(value, t < 0.5f ? pa : pb, 4 * components);
                }
            }
            std::memcpy(out, value, 4 * components);
            break;
        }
        case VertexAttribute::TYPE_DOUBLE:
            for (std::uint32_t c = 0; c < components; ++c) {
                double da, db;
                std::memcpy(&da, pa + 8 * c, 8);
                std::memcpy(&db, pb + 8 * c, 8);
                const double value = da * (1.0 - t) + db * t;
                std::memcpy(out + 8 * c, &value, 8);
            }
            break;
        default:
            for (std::uint32_t c = 0; c < components; ++c) {
                const std::uint32_t at = c * width;
                switch (attribute.getType()) {
                case VertexAttribute::TYPE_BYTE: blendInteger<std::int8_t>(out + at, pa + at, pb + at, t); break;
                case VertexAttribute::TYPE_SHORT: blendInteger<std::int16_t>(out + at, pa + at, pb + at, t); break;
                case VertexAttribute::TYPE_INT: blendInteger<std::int32_t>(out + at, pa + at, pb + at, t); break;
                case VertexAttribute::TYPE_UNSIGNED_BYTE: blendInteger<std::uint8_t>(out + at, pa + at, pb + at, t); break;
                case VertexAttribute::TYPE_UNSIGNED_SHORT: blendInteger<std::uint16_t>(out + at, pa + at, pb + at, t); break;
                case VertexAttribute::TYPE_UNSIGNED_INT: blendInteger<std::uint32_t>(out + at, pa + at, pb + at, t); break;
                default: break;
                }
            }
            break;
        }
    }
    return index;
}

namespace {

// The first pair (i, j) with t[i] = u[j+1] and t[i+1] = u[j]: an edge the two
// share in opposite directions.
bool findSharedEdge(const MeshSplitter::Triangle& t, const MeshSplitter::Triangle& u, int& i, int& j)
{
    // For t = (5, 9, 8) and u = (6, 8, 9) the edge 9 to 8 of t meets 8 to 9 of u, giving i = 1 and
    // j = 1. When nothing matches, i and j are both left at 3 and must not be used as corners.
    for (i = 0; i < 3; ++i)
        for (j = 0; j < 3; ++j)
            if (t.v[i] == u.v[(j + 1) % 3] && t.v[(i + 1) % 3] == u.v[j])
                return true;
    return false;
}

// Two cut triangles around the same old corner become one where the
// merged triangle covers exactly the two it replaces; keepsSurface(d, a, b)
// says whether the vertex d, which the merge drops, lies on the merged
// triangle's edge from a to b and carries what that edge interpolates there.
// Each triangle merges with the first later one that qualifies, a merged-away
// triangle's place taken by the last; the later triangles sharing an edge are
// looked up by their directed edges rather than tried one by one.
template <class KeepsSurface>
void mergeFans(std::vector<MeshSplitter::Triangle>& cut, std::uint32_t firstNew, KeepsSurface keepsSurface)
{
    // Corners 1 and 2 must both be made by the cut. Of the triangles splitByPlane builds, {C, AC,
    // BC} and {B, BC, AC} qualify, but {A, B, AC} does not, as B is an old vertex.
    auto isCandidate = [firstNew](const MeshSplitter::Triangle& t) { return t.v[1] >= firstNew && t.v[2] >= firstNew; };
    // The start goes into the high half, so an edge and its reverse have different keys.
    auto edgeKey = [](std::uint32_t from, std::uint32_t to) { return (std::uint64_t(from) << 32) | to; };
    // Triangles keep an id while they move: slot[position] is the id there,
    // place[id] its position. A candidate's corners never change until it
    // is itself the one merged into, and then every later search looks past it.
    std::vector<std::uint32_t> slot(cut.size()), place(cut.size());
    std::vector<std::uint8_t> gone(cut.size(), 0);
    std::vector<std::pair<std::uint64_t, std::uint32_t>> edges;
    edges.reserve(3 * cut.size());
    for (std::uint32_t k = 0; k < cut.size(); ++k) {
        slot[k] = place[k] = k;
        if (isCandidate(cut[k]))
            for (int i = 0; i < 3; ++i)
                edges.emplace_back(edgeKey(cut[k].v[i], cut[k].v[(i + 1) % 3]), k);
    }
    // By edge only: the triangles of one edge are all gathered and sorted
    // below, in whatever order they lie here.
    auto byEdge = [](const std::pair<std::uint64_t, std::uint32_t>& a, const std::pair<std::uint64_t, std::uint32_t>& b) {
        return a.first < b.first;
    };
    std::sort(edges.begin(), edges.end(), byEdge);
    std::vector<std::size_t> later;
    // The size is read anew each round because merging shortens the list; writing a + 1 on the
    // left also keeps an empty list from wrapping around.
    for (std::size_t a = 0; a + 1 < cut.size(); ++a) {
        if (!isCandidate(cut[a]))
            continue;
        // The later triangles with an edge of this one the other way round.
        later.clear();
        // A neighbour wound the same way runs along the common edge backwards, hence the swapped
        // ends in the key. Triangles already merged away or placed before a are passed over.
        for (int i = 0; i < 3; ++i) {
            const std::uint64_t key = edgeKey(cut[a].v[(i + 1) % 3], cut[a].v[i]);
            for (auto it = std::lower_bound(edges.begin(), edges.end(), std::make_pair(key, std::uint32_t(0)), byEdge);
                 it != edges.end() && it->first == key; ++it)
                if (!gone[it->second] && place[it->second] > a)
                    later.push_back(place[it->second]);
        }
        // Ascending positions make the first match the first later triangle in the list, and a
        // neighbour sharing two edges, found twice, is tried once.
        std::sort(later.begin(), later.end());
        later.erase(std::unique(later.begin(), later.end()), later.end());
        for (std::size_t b : later) {
            const MeshSplitter::Triangle u = cut[b];
            // Merging across parts or sub-meshes would move surface from one to the other.
            if (!isCandidate(u) || u.part != cut[a].part || u.subMesh != cut[a].subMesh)
                continue;
            int i, j;
            if (!findSharedEdge(cut[a], u, i, j))
                continue;
            const MeshSplitter::Triangle t = cut[a];
            const bool nextIsOld = t.v[(i + 1) % 3] < firstNew;
            if (nextIsOld && t.v[i] < firstNew)
                continue;
            // With firstNew 100, t = (5, 100, 101) and u = (5, 101, 102) share the edge between
            // 101 and 5, so i = 2 and j = 0. Vertex 101 is dropped if it lies on the edge from 100
            // to 102, and the merged triangle is (5, 100, 102).
            const std::uint32_t dropped = nextIsOld ? t.v[i] : t.v[(i + 1) % 3];
            if (!keepsSurface(dropped, t.v[(i + 2) % 3], u.v[(j + 2) % 3]))
                continue;
            if (nextIsOld) {
                cut[a].v[0] = t.v[(i + 1) % 3];
                cut[a].v[1] = t.v[(i + 2) % 3];
                cut[a].v[2] = u.v[(j + 2) % 3];
            } else {
                cut[a].v[0] = t.v[i];
                cut[a].v[1] = u.v[(j + 2) % 3];
                cut[a].v[2] = t.v[(i + 2) % 3];
            }
            // The last triangle moves into the gap at b, and slot and place follow it. When b is
            // itself the last, the moved id is the removed one, and gone keeps it from being found
            // again.
            const std::uint32_t removed = slot[b], moved = slot[cut.size() - 1];
            gone[removed] = 1;
            cut[b] = cut.back();
            cut.pop_back();
            slot[b] = moved;
            place[moved] = std::uint32_t(b);
            // One merge per triangle: the positions in later are now out of date, and the new
            // edges of cut[a] are not in the edge list.
            break;
        }
    }
}

// The vertex made on each cut edge, by the edge's ends (lower first): an
// open-addressed table kept at most half full.
class EdgeVertexTable
{
public:
    // The number of slots has to be a power of two, as slotOf wraps with a mask; grow doubles it
    // and so keeps that true.
    EdgeVertexTable() : m_keys(256, EMPTY), m_values(256) {}

    // The vertex of the edge's slot, or none yet.
    std::uint32_t* find(std::uint64_t key)
    {
        // The pointer handed out is good only until the next insert, which may replace the arrays.
        const std::size_t slot = slotOf(key);
        return m_keys[slot] == key ? &m_values[slot] : nullptr;
    }
    void insert(std::uint64_t key, std::uint32_t vertex)
    {
        // Growing comes before the slot is looked up, since it changes where keys lie. With 256
        // slots the 129th key makes the table grow. The key must not be present yet, because the
        // count rises regardless.
        if (2 * (m_count + 1) > m_keys.size())
            grow();
        const std::size_t slot = slotOf(key);
        m_keys[slot] = key;
        m_values[slot] = vertex;
        ++m_count;
    }

private:
    // Never a key: the ends of an edge differ.
    static constexpr std::uint64_t EMPTY = ~std::uint64_t(0);

    std::size_t slotOf(std::uint64_t key) const
    {
        const std::size_t mask = m_keys.size() - 1;
        // The low half of a key is just the edge's higher vertex, so masking it directly would
        // send all edges with that vertex to one slot. The multiplication mixes both ends into the
        // bits taken here.
        std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        // Ends either at the key or at the free slot where it belongs; a table at most half full
        // always has a free one.
        while (m_keys[slot] != EMPTY && m_keys[slot] != key)
            slot = (slot + 1) & mask;
        return slot;
    }
    void grow()
    {
        std::vector<std::uint64_t> keys(m_keys.size() * 2, EMPTY);
        std::vector<std::uint32_t> values(m_keys.size() * 2);
        // After the swaps the members are the new, empty table, so slotOf below probes that one.
        // The count does not change.
        keys.swap(m_keys);
        values.swap(m_values);
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (keys[k] != EMPTY) {
                const std::size_t slot = slotOf(keys[k]);
                m_keys[slot] = keys[k];
                m_values[slot] = values[k];
            }
    }

    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_values;
    std::size_t m_count = 0;
};

// Rounding in positions made on a flat face, relative to the coordinates.
constexpr double ON_EDGE_TOLERANCE = 1e-6;
// Attribute values that differ by less are one value.
constexpr double ATTRIBUTE_TOLERANCE = 1e-4;

template <class T> double readComponent(const std::uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return double(value);
}

// Double holds the 32-bit integers exactly, so signed, unsigned and float components can be
// compared by the same arithmetic in liesOnEdge.
double componentValue(VertexAttribute::Type type, const std::uint8_t* at)
{
    switch (type) {
    case VertexAttribute::TYPE_FLOAT: return readComponent<float>(at);
    case VertexAttribute::TYPE_DOUBLE: return readComponent<double>(at);
    case VertexAttribute::TYPE_BYTE: return readComponent<std::int8_t>(at);
    case VertexAttribute::TYPE_SHORT: return readComponent<std::int16_t>(at);
    case VertexAttribute::TYPE_INT: return readComponent<std::int32_t>(at);
    case VertexAttribute::TYPE_UNSIGNED_BYTE: return readComponent<std::uint8_t>(at);
    case VertexAttribute::TYPE_UNSIGNED_SHORT: return readComponent<std::uint16_t>(at);
    case VertexAttribute::TYPE_UNSIGNED_INT: return readComponent<std::uint32_t>(at);
    default: return 0.0;
    }
}

} // namespace

// Tells whether dropping the vertex would leave the surface as it is: it must sit between a and b,
// and its other attributes must match what the edge has at that point. A texture coordinate that
// bends there is reason enough to keep it.
bool MeshSplitter::liesOnEdge(std::uint32_t vertex, std::uint32_t a, std::uint32_t b) const
{
    const PositionReader position(m_format, m_vertexData);
    const Vector vp = position(vertex), va = position(a), vb = position(b);
    const double p[3] = {vp.x, vp.y, vp.z}, pa[3] = {va.x, va.y, va.z}, pb[3] = {vb.x, vb.y, vb.z};
    double ab[3], ap[3], lengthSquared = 0.0, along = 0.0, scale = 0.0;
    for (int k = 0; k < 3; ++k) {
        ab[k] = pb[k] - pa[k];
        ap[k] = p[k] - pa[k];
        lengthSquared += ab[k] * ab[k];
        along += ap[k] * ab[k];
        scale = std::max({scale, std::fabs(p[k]), std::fabs(pa[k]), std::fabs(pb[k])});
    }
    // Projects the vertex onto the edge: for a = (0, 0, 0), b = (4, 0, 0) and p = (1, 0, 0), t is
    // 4 / 16 = 0.25. If a and b coincide, t is 0 and only a vertex at that same spot passes.
    const double t = lengthSquared > 0.0 ? along / lengthSquared : 0.0;
    double offSquared = 0.0;
    for (int k = 0; k < 3; ++k)
        offSquared += (ap[k] - t * ab[k]) * (ap[k] - t * ab[k]);
    // Float positions get coarser away from the origin, so the tolerance grows with the
    // coordinates: a largest coordinate of 1000 and an edge of length 10 allow about 0.001.
    const double tolerance = ON_EDGE_TOLERANCE * (scale + std::sqrt(lengthSquared));
    if (offSquared > tolerance * tolerance || t < -ON_EDGE_TOLERANCE || t > 1.0 + ON_EDGE_TOLERANCE)
        return false;

    // Every other attribute must be what the edge interpolates at t (a
    // normal renormalised, as interpolation makes it).
    const std::uint32_t stride = m_format.getStride();
    const bool hasNormal = (m_format.getFlags() & quarn::graphics::VertexFormat::VF_NORMAL) != 0;
    std::vector<double> expected;
    for (const VertexAttribute& attribute : m_format.getAttributes()) {
        const VertexAttribute::Type type = attribute.getType();
        const std::uint32_t width = componentBytes(type);
        const std::uint32_t offset = attribute.getOffset();
        const std::uint32_t components = attribute.getSize();
        if (attribute.getIdentifier() == ids::POSITION || width == 0 || offset + std::size_t(width) * components > stride)
            continue;
        expected.assign(components, 0.0);
        double square = 0.0;
        for (std::uint32_t c = 0; c < components; ++c) {
            const std::size_t at = offset + std::size_t(c) * width;
            const double from = componentValue(type, vertexAt(a) + at), to = componentValue(type, vertexAt(b) + at);
            expected[c] = from + (to - from) * t;
            square += expected[c] * expected[c];
        }
        // The squared length is summed before this loop and stays fixed while the components are
        // divided. Normals that cancel out to zero are left undivided.
        if (hasNormal && type == VertexAttribute::TYPE_FLOAT && attribute.getIdentifier() == ids::NORMAL && square > 0.0)
            for (double& e : expected)
                e /= std::sqrt(square);
        const bool integer = type != VertexAttribute::TYPE_FLOAT && type != VertexAttribute::TYPE_DOUBLE;
        for (std::uint32_t c = 0; c < components; ++c) {
            const double actual = componentValue(type, vertexAt(vertex) + offset + std::size_t(c) * width);
            // Integer attributes may be off by up to 1 because blendInteger cuts off fractions: an
            // expected 11.5 is stored as 11.
            const double allowed = integer ? 1.0 : ATTRIBUTE_TOLERANCE * (1.0 + std::fabs(expected[c]));
            if (std::fabs(actual - expected[c]) > allowed)
                return false;
        }
    }
    return true;
}

void MeshSplitter::splitByPlane(std::uint32_t flags, std::uint16_t part, std::uint16_t frontPart,
                                std::uint16_t backPart, const quarn::math::Plane& plane, std::vector<CutEdge>& cutEdges)
{
    // The size is taken before the call, so triangles appended by the cut are not part of the
    // range.
    splitByPlane(flags, part, frontPart, backPart, plane, cutEdges, 0, m_triangles.size());
}

void MeshSplitter::splitByPlane(std::uint32_t flags, std::uint16_t part, std::uint16_t frontPart,
                                std::uint16_t backPart, const quarn::math::Plane& plane, std::vector<CutEdge>& cutEdges,
                                std::size_t first, std::size_t last)
{
    // Vertices from this index on are the ones this call makes. mergeFans and the cut edges below
    // tell old from new by it, so it has to be read before the first vertex is added.
    const std::uint32_t firstNew = getVertexCount();
    const bool keepFront = flags & SPLIT_KEEP_FRONT, keepBack = flags & SPLIT_KEEP_BACK;
    EdgeVertexTable edgeVertex;
    std::vector<Triangle> cut;
    auto vertexOnEdge = [&](std::uint32_t from, std::uint32_t to, float t) {
        // With the lower end first, both triangles at an edge find the same entry, whichever way
        // they run along it. The second gets the first one's vertex and its t is ignored, so the
        // two sides of the edge cannot drift apart.
        const std::uint64_t key = (std::uint64_t(std::min(from, to)) << 32) | std::max(from, to);
        if (const std::uint32_t* found = edgeVertex.find(key))
            return *found;
        const std::uint32_t made = interpolateVertex(from, to, t);
        edgeVertex.insert(key, made);
        return made;
    };

    const std::size_t existing = std::min(last, m_triangles.size());
    // Each old vertex's distance is worked out once: a vertex is the corner
    // of about six triangles.
    const PositionReader position(m_format, m_vertexData);
    // A distance counts only if its vertex carries this call's stamp, so values left from earlier
    // cuts need no clearing. Neither array is resized inside the loop, which lets the raw pointers
    // below stay valid while vertices are added.
    const std::uint32_t stamp = beginMarking();
    if (m_vertexDistances.size() < firstNew)
        m_vertexDistances.resize(firstNew);
    std::uint32_t* measured = m_marks.data();
    float* distance = m_vertexDistances.data();
    auto distanceOf = [&](std::uint32_t vertex) {
        if (measured[vertex] != stamp) {
            measured[vertex] = stamp;
            distance[vertex] = plane.distanceTo(position(vertex));
        }
        return distance[vertex];
    };
    for (std::size_t n = first; n < existing; ++n) {
        // Taken by value because the push_back calls below may move the list. The source itself
        // stays in the list under its old part number; only the new triangles carry frontPart or
        // backPart.
        const Triangle source = m_triangles[n];
        if (source.part != part)
            continue;
        float d[3];
        bool front[3];
        for (int i = 0; i < 3; ++i) {
            d[i] = distanceOf(source.v[i]);
            // A corner exactly on the plane counts as front, so a triangle that only touches the
            // plane from the front is not cut.
            front[i] = d[i] >= 0.0f;
        }
        if (front[0] && front[1] && front[2]) {
            if (keepFront)
                m_triangles.push_back({frontPart, source.subMesh, {source.v[0], source.v[1], source.v[2]}});
            continue;
        }
        if (!front[0] && !front[1] && !front[2]) {
            if (keepBack)
                m_triangles.push_back({backPart, source.subMesh, {source.v[0], source.v[1], source.v[2]}});
            continue;
        }
        // Rotate so that C is the corner alone on its side.
        int order[3] = {0, 1, 2};
        // Only cyclic orders are used, which keeps the winding: with corner 1 alone, A, B and C
        // are corners 2, 0 and 1.
        if (front[0] == front[2])
            order[0] = 2, order[1] = 0, order[2] = 1;
        else if (front[1] == front[2])
            order[0] = 1, order[1] = 2, order[2] = 0;
        const std::uint32_t A = source.v[order[0]], B = source.v[order[1]], C = source.v[order[2]];
        const float dA = d[order[0]], dB = d[order[1]], dC = d[order[2]];
        // A and C lie on different sides, so the divisor is never 0. For dA = 3 and dC = -1, t is
        // 3 / 4, and the mixed distance 3 * 0.25 - 1 * 0.75 is 0, on the plane.
        const std::uint32_t AC = vertexOnEdge(A, C, dA / (dA - dC));
        const std::uint32_t BC = vertexOnEdge(B, C, dB / (dB - dC));
        const std::uint16_t lonePart = dA < 0.0f ? frontPart : backPart;
        const std::uint16_t pairPart = dA < 0.0f ? backPart : frontPart;
        const bool keepLone = dA < 0.0f ? keepFront : keepBack;
        const bool keepPair = dA < 0.0f ? keepBack : keepFront;
        if (keepLone)
            cut.push_back({lonePart, source.subMesh, {C, AC, BC}});
        if (keepPair) {
            // The pair's side is the quad A, B, BC, AC, divided along B to AC with the source's
            // winding.
            cut.push_back({pairPart, source.subMesh, {A, B, AC}});
            cut.push_back({pairPart, source.subMesh, {B, BC, AC}});
        }
    }

    // Runs before the cut edges are collected, so a straight run across a flat fan is reported
    // with fewer, longer edges.
    mergeFans(cut, firstNew,
              [this](std::uint32_t d, std::uint32_t a, std::uint32_t b) { return liesOnEdge(d, a, b); });
    // The lone corner's triangle gives AC to BC and the pair's side gives BC to AC, so the two
    // parts' outlines run in opposite directions. Edges are added to those the caller already has.
    for (const Triangle& t : cut)
        if (t.v[1] >= firstNew && t.v[2] >= firstNew)
            cutEdges.push_back({t.v[1], t.v[2], t.part, 0});
    // The pieces are appended unsorted; sortTriangles is not called here.
    m_triangles.insert(m_triangles.end(), cut.begin(), cut.end());
}

} // namespace quarn::mesh
