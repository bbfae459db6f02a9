#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "quarn/core/logger.h"
#include "quarn/graphics/vertexattributeids.h"
#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/modules/mesh/polygontriangulator.h"
#include "quarn/modules/mesh/splitterweld.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::mesh {

using quarn::math::Vector;
namespace ids = quarn::graphics::vertexattributeids;

namespace {

struct WeldKey
{
    float distance;
    std::uint32_t index;
};

// Whether the records of one distance, keys[first] to keys[last], may come
// in any order without changing the groups: those at one place join one
// group whatever their order, and two places at least twice the epsilon
// apart share no neighbour within it, so neither can take a record the
// other would have. Long runs are not examined.
bool orderFree(const std::vector<WeldKey>& keys, std::size_t first, std::size_t last,
               const std::vector<MeshSplitter::WeldRecord>& records)
{
    constexpr std::size_t LONGEST = 64;
    constexpr double APART = 2.5 * double(MeshSplitter::WELD_EPSILON);
    if (last - first >= LONGEST)
        return false;
    for (std::size_t i = first; i < last; ++i)
        for (std::size_t j = i + 1; j <= last; ++j) {
            const MeshSplitter::WeldRecord& a = records[keys[i].index];
            const MeshSplitter::WeldRecord& b = records[keys[j].index];
            if (a.x == b.x && a.y == b.y && a.z == b.z)
                continue;
            const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
            if (!(dx * dx + dy * dy + dz * dz >= APART * APART))
                return false;
        }
    return true;
}

// The keys in order of distance, then of index, by a stable radix sort on
// the distances' bits (which order as unsigned integers for distances of 0
// and up). False, with the keys left as they were, when a distance is not
// a number or when the order among equal distances could change the groups.
bool sortForGroups(std::vector<WeldKey>& keys, const std::vector<MeshSplitter::WeldRecord>& records)
{
    constexpr int DIGIT_BITS = 11;
    constexpr std::uint32_t DIGITS = 1u << DIGIT_BITS;
    const std::size_t count = keys.size();
    std::vector<std::uint32_t> bits(count);
    for (std::size_t k = 0; k < count; ++k) {
        if (!(keys[k].distance >= 0.0f) || std::signbit(keys[k].distance))
            return false;
        std::memcpy(&bits[k], &keys[k].distance, sizeof(float));
    }
    std::vector<WeldKey> from(keys), to(count);
    std::vector<std::uint32_t> fromBits(std::move(bits)), toBits(count);
    for (int shift = 0; shift < 32; shift += DIGIT_BITS) {
        std::vector<std::uint32_t> start(DIGITS + 1, 0);
        for (std::uint32_t b : fromBits)
            ++start[((b >> shift) & (DIGITS - 1)) + 1];
        if (start[((fromBits.front() >> shift) & (DIGITS - 1)) + 1] == count)
            continue;
        for (std::uint32_t d = 0; d < DIGITS; ++d)
            start[d + 1] += start[d];
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t at = start[(fromBits[k] >> shift) & (DIGITS - 1)]++;
            to[at] = from[k];
            toBits[at] = fromBits[k];
        }
        from.swap(to);
        fromBits.swap(toBits);
    }
    for (std::size_t k = 1, first = 0; k <= count; ++k) {
        if (k < count && fromBits[k] == fromBits[first])
            continue;
        if (k - 1 > first && !orderFree(from, first, k - 1, records))
            return false;
        first = k;
    }
    keys.swap(from);
    return true;
}

} // namespace

bool weldPositions(std::vector<MeshSplitter::WeldRecord>& records, bool groupsOnly)
{
    using WeldRecord = MeshSplitter::WeldRecord;
    constexpr float WELD_EPSILON = MeshSplitter::WELD_EPSILON;
    // The sort moves small keys, not whole records: the same comparisons give
    // the same order as sorting the records themselves would.
    std::vector<WeldKey> keys(records.size());
    for (std::size_t k = 0; k < records.size(); ++k)
        keys[k] = {records[k].distance, std::uint32_t(k)};
    const bool orderFree = groupsOnly && !keys.empty() && sortForGroups(keys, records);
    if (!orderFree)
        std::sort(keys.begin(), keys.end(),
                  [](const WeldKey& a, const WeldKey& b) { return a.distance < b.distance; });
    {
        std::vector<WeldRecord> sorted(records.size());
        for (std::size_t k = 0; k < keys.size(); ++k)
            sorted[k] = records[keys[k].index];
        records.swap(sorted);
    }
    for (std::size_t l = 0; l < records.size(); ++l) {
        const WeldRecord& lead = records[l];
        if (lead.representative != lead.vertex)
            continue;
        for (std::size_t q = l + 1; q < records.size() && records[q].distance - lead.distance < WELD_EPSILON; ++q) {
            WeldRecord& other = records[q];
            if (other.representative != other.vertex)
                continue;
            const float dx = other.x - lead.x, dy = other.y - lead.y, dz = other.z - lead.z;
            // Most records in the window lie as far from the origin but
            // elsewhere: a step of twice the epsilon along one axis alone
            // puts the distance past it, rounding and all, without the root.
            if (std::fabs(dx) > 2.0f * WELD_EPSILON || std::fabs(dy) > 2.0f * WELD_EPSILON ||
                std::fabs(dz) > 2.0f * WELD_EPSILON)
                continue;
            if (std::sqrt(dx * dx + dy * dy + dz * dz) < WELD_EPSILON)
                other.representative = lead.vertex;
        }
    }
    return orderFree;
}

namespace {

// Turns an offset within the cut plane into texture coordinates along two
// fixed directions of the plane, through the rotation of the normal onto +Y.
struct CapFrame
{
    explicit CapFrame(const Vector& normal)
    {
        const Vector axis = normal.cross(Vector(0.0f, 1.0f, 0.0f));
        const float axisLength = axis.length();
        if (!(axisLength >= 1e-5f))
            return;
        // Rounding can put the cosine just past ±1, where acos has no value.
        const float angle = std::acos(std::clamp(normal.y, -1.0f, 1.0f));
        const float s = std::sin(angle * 0.5f) / axisLength;
        // The inverse of the unit rotation is its conjugate.
        x = -axis.x * s, y = -axis.y * s, z = -axis.z * s, w = std::cos(angle * 0.5f);
    }
    float u(const Vector& d) const
    {
        return (1 - 2 * (y * y + z * z)) * d.x + 2 * (x * y + z * w) * d.y + 2 * (x * z - y * w) * d.z;
    }
    float v(const Vector& d) const
    {
        return 2 * (x * z + y * w) * d.x + 2 * (y * z - x * w) * d.y + (1 - 2 * (x * x + y * y)) * d.z;
    }
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

// A section that touches itself at a corner (a cut through the corner where
// two lobes meet) comes as one ring through that corner twice: each lobe is
// filled on its own, so that nothing spans the gap between them.
// A vertex on the stack is marked (mark[v] == stamp, no vertex is marked
// at the start) with its place on it in place[v].
void splitAtRepeats(const std::vector<std::uint32_t>& ring, std::vector<std::vector<std::uint32_t>>& loops,
                    std::uint32_t* mark, std::uint32_t* place, std::uint32_t stamp)
{
    std::vector<std::uint32_t> stack;
    for (std::uint32_t vertex : ring) {
        if (mark[vertex] == stamp) {
            const std::size_t seen = place[vertex];
            if (stack.size() - seen > 2)
                loops.emplace_back(stack.begin() + std::ptrdiff_t(seen), stack.end());
            for (std::size_t k = seen + 1; k < stack.size(); ++k)
                mark[stack[k]] = 0;
            stack.resize(seen + 1);
            continue;
        }
        mark[vertex] = stamp;
        place[vertex] = std::uint32_t(stack.size());
        stack.push_back(vertex);
    }
    if (stack.size() > 2)
        loops.push_back(std::move(stack));
}

} // namespace

void MeshSplitter::weldCutVertices(std::vector<CutEdge>& edges) const
{
    if (edges.empty())
        return;
    std::vector<WeldRecord> records;
    records.reserve(edges.size() * 2);
    const PositionReader position(m_format, m_vertexData);
    for (const CutEdge& edge : edges) {
        records.push_back(weldRecord(position, edge.from));
        records.push_back(weldRecord(position, edge.to));
    }
    weldPositions(records);
    // A vertex comes once per edge end; the first of its records in
    // distance order speaks for it.
    const std::uint32_t stamp = beginMarking();
    std::uint32_t* representative = m_vertexValues.data();
    for (const WeldRecord& record : records)
        if (m_marks[record.vertex] != stamp) {
            m_marks[record.vertex] = stamp;
            representative[record.vertex] = record.representative;
        }
    for (CutEdge& edge : edges) {
        edge.from = representative[edge.from];
        edge.to = representative[edge.to];
    }
}

struct MeshSplitter::CapLayout
{
    explicit CapLayout(const quarn::graphics::VertexFormat& format)
        : position(format, ids::POSITION), normal(format, ids::NORMAL),
          hasNormal(format.getFlags() & quarn::graphics::VertexFormat::VF_NORMAL)
    {
        for (int set = 0; set < 8; ++set) {
            const quarn::graphics::VertexAttribute* attribute =
                format.findAttribute(quarn::graphics::VertexFormat::textureCoordinateAttribute(set));
            if (attribute && attribute->getType() == quarn::graphics::VertexAttribute::TYPE_FLOAT)
                texCoords[texCoordCount++] = {attribute->getOffset(), std::min<std::uint32_t>(attribute->getSize(), 2) * 4};
        }
    }

    quarn::visuals::VertexAccess position;
    quarn::visuals::VertexAccess normal;
    bool hasNormal;
    // Offset and byte count of each float texture coordinate set, in set order.
    std::pair<std::uint32_t, std::uint32_t> texCoords[8];
    int texCoordCount = 0;
};

std::uint32_t MeshSplitter::addCapVertex(const Vector& position, const Vector& normal, float u, float v)
{
    return addCapVertex(CapLayout(m_format), position, normal, u, v);
}

std::uint32_t MeshSplitter::addCapVertex(const CapLayout& layout, const Vector& position, const Vector& normal, float u,
                                         float v)
{
    const std::uint32_t index = appendZeroVertex();
    std::uint8_t* vertex = vertexAt(index);
    const float p[3] = {position.x, position.y, position.z};
    layout.position.write(vertex, p);
    if (layout.hasNormal) {
        const float n[3] = {normal.x, normal.y, normal.z};
        layout.normal.write(vertex, n);
    }
    const float uv[2] = {u, v};
    for (int i = 0; i < layout.texCoordCount; ++i)
        std::memcpy(vertex + layout.texCoords[i].first, uv, layout.texCoords[i].second);
    return index;
}

void MeshSplitter::capCut(const Vector& normal, std::uint16_t part, std::vector<CutEdge>& cutEdges)
{
    weldCutVertices(cutEdges);
    std::stable_sort(cutEdges.begin(), cutEdges.end(), cutEdgeLess);
    capWeldedCut(normal, part, cutEdges);
}

void MeshSplitter::capWeldedCut(const Vector& normal, std::uint16_t part, std::vector<CutEdge>& cutEdges)
{
    const std::size_t edgeCount = cutEdges.size();
    std::vector<std::size_t> loop;
    std::vector<std::vector<std::uint32_t>> loops;
    std::vector<std::vector<std::uint32_t>> rings;
    // The sorted edges of the part that end at a vertex follow each other:
    // a marked vertex's value is where they start.
    const std::uint32_t stamp = beginMarking();
    std::uint32_t* firstEnding = m_vertexValues.data();
    for (std::size_t e = 0; e < edgeCount; ++e)
        if (cutEdges[e].part == part && m_marks[cutEdges[e].to] != stamp) {
            m_marks[cutEdges[e].to] = stamp;
            firstEnding[cutEdges[e].to] = std::uint32_t(e);
        }

    for (std::size_t start = 0; start < edgeCount; ++start) {
        if (cutEdges[start].part != part || cutEdges[start].visits != 0)
            continue;
        loop.clear();
        std::size_t current = start;
        for (;;) {
            if (loop.size() > edgeCount) {
                QUARN_LOG(LOG_WARNING) << "#elems is bigger then #edges" << std::endl;
                break;
            }
            CutEdge& edge = cutEdges[current];
            if (!loop.empty() && edge.from == cutEdges[loop.front()].from && edge.to == cutEdges[loop.front()].to)
                break;
            ++edge.visits;
            loop.push_back(current);
            if (cutEdges[loop.front()].to == edge.from)
                break;
            // The edges of this part that end where this one starts.
            auto rangeStart = cutEdges.end(), rangeEnd = cutEdges.end();
            if (m_marks[edge.from] == stamp) {
                rangeStart = rangeEnd = cutEdges.begin() + firstEnding[edge.from];
                while (rangeEnd != cutEdges.end() && rangeEnd->part == part && rangeEnd->to == edge.from)
                    ++rangeEnd;
            }
            const std::pair range{rangeStart, rangeEnd};
            if (range.first == range.second) {
                QUARN_LOG(LOG_WARNING) << "Geometry edge (" << edge.from << "," << edge.to << ") has no successor (?,"
                                       << edge.from << ")" << std::endl;
                break;
            }
            const auto next = std::find_if(range.first, range.second, [](const CutEdge& e) { return e.visits == 0; });
            if (next == range.second) {
                QUARN_LOG(LOG_WARNING) << "Geometry edge has no valid successor" << std::endl;
                break;
            }
            if (loop.size() >= edgeCount)
                break;
            current = std::size_t(next - cutEdges.begin());
        }
        // A loop of two edges or fewer encloses nothing.
        if (loop.size() <= 2)
            continue;
        // The walk runs against the edges, so the from-vertices in walk order
        // go round the cap the way it faces: out of the kept side.
        // A walk that ended at a warning is closed from its last corner back
        // to where its first edge ends.
        std::vector<std::uint32_t>& ring = rings.emplace_back();
        if (cutEdges[loop.front()].to != cutEdges[loop.back()].from)
            ring.push_back(cutEdges[loop.front()].to);
        for (std::size_t e : loop)
            ring.push_back(cutEdges[e].from);
    }
    for (const std::vector<std::uint32_t>& ring : rings) {
        const std::uint32_t ringStamp = beginMarking();
        splitAtRepeats(ring, loops, m_marks.data(), m_vertexValues.data(), ringStamp);
    }
    fillCap(normal, part, loops);
}

namespace {

// Two directions in the plane whose normal is n, turning counter-clockwise
// about n.
void planeAxes(const double n[3], double e1[3], double e2[3])
{
    // Start from the axis least along n.
    const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
    const double pick[3] = {ax <= ay && ax <= az ? 1.0 : 0.0, ay < ax && ay <= az ? 1.0 : 0.0,
                            az < ax && az < ay ? 1.0 : 0.0};
    e1[0] = pick[1] * n[2] - pick[2] * n[1];
    e1[1] = pick[2] * n[0] - pick[0] * n[2];
    e1[2] = pick[0] * n[1] - pick[1] * n[0];
    const double length = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    for (int k = 0; k < 3; ++k)
        e1[k] /= length;
    e2[0] = n[1] * e1[2] - n[2] * e1[1];
    e2[1] = n[2] * e1[0] - n[0] * e1[2];
    e2[2] = n[0] * e1[1] - n[1] * e1[0];
}

} // namespace

void MeshSplitter::fillCap(const Vector& normal, std::uint16_t part, const std::vector<std::vector<std::uint32_t>>& loops)
{
    if (loops.empty())
        return;
    const CapLayout layout(m_format);
    // The loops' own normal (the sum of their area vectors): outlines run
    // counter-clockwise about it and holes clockwise, whichever way the
    // caller's normal points.
    std::vector<Vector> positions;
    const PositionReader position(m_format, m_vertexData);
    const Vector origin = position(loops.front().front());
    double n[3] = {0.0, 0.0, 0.0};
    for (const auto& ring : loops) {
        const std::size_t first = positions.size();
        for (std::uint32_t vertex : ring)
            positions.push_back(position(vertex));
        for (std::size_t i = first; i < positions.size(); ++i) {
            const Vector& a = positions[i];
            const Vector& b = positions[i + 1 < positions.size() ? i + 1 : first];
            const double ax = double(a.x) - origin.x, ay = double(a.y) - origin.y, az = double(a.z) - origin.z;
            const double bx = double(b.x) - origin.x, by = double(b.y) - origin.y, bz = double(b.z) - origin.z;
            n[0] += ay * bz - az * by;
            n[1] += az * bx - ax * bz;
            n[2] += ax * by - ay * bx;
        }
    }
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0.0)) {
        n[0] = normal.x, n[1] = normal.y, n[2] = normal.z;
        length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 0.0))
            return;
    }
    for (double& c : n)
        c /= length;
    double e1[3], e2[3];
    planeAxes(n, e1, e2);

    std::vector<PolygonTriangulator::Point> points;
    std::vector<PolygonTriangulator::Ring> rings;
    points.reserve(positions.size());
    for (const auto& loop : loops) {
        rings.emplace_back();
        for (std::size_t k = 0; k < loop.size(); ++k) {
            const Vector& p = positions[points.size()];
            const double d[3] = {double(p.x) - origin.x, double(p.y) - origin.y, double(p.z) - origin.z};
            rings.back().push_back(std::uint32_t(points.size()));
            points.push_back({d[0] * e1[0] + d[1] * e1[1] + d[2] * e1[2], d[0] * e2[0] + d[1] * e2[1] + d[2] * e2[2]});
        }
    }

    const CapFrame frame(normal);
    std::vector<std::uint32_t> capVertex(points.size());
    std::vector<PolygonTriangulator::Triangle> triangles;
    std::vector<const PolygonTriangulator::Ring*> holes;
    for (const auto& group : PolygonTriangulator::nest(points, rings)) {
        // Texture coordinates run from the centroid of the outline's corners,
        // across its holes too.
        const PolygonTriangulator::Ring& outline = rings[group.front()];
        Vector centre(0.0f, 0.0f, 0.0f);
        for (std::uint32_t point : outline)
            centre = centre + positions[point];
        centre = centre * (1.0f / float(outline.size()));
        centre.w = 1.0f;
        holes.clear();
        for (std::size_t r : group) {
            if (r != group.front())
                holes.push_back(&rings[r]);
            for (std::uint32_t point : rings[r]) {
                const Vector offset = positions[point] - centre;
                capVertex[point] = addCapVertex(layout, positions[point], normal, frame.u(offset), frame.v(offset));
            }
        }
        triangles.clear();
        PolygonTriangulator::triangulate(points, outline, holes, triangles);
        for (const auto& t : triangles)
            m_triangles.push_back({part, CAP_SUB_MESH, {capVertex[t[0]], capVertex[t[1]], capVertex[t[2]]}});
    }
}

} // namespace quarn::mesh
