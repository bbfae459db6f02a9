#include <algorithm>
#include <cmath>
#include <cstring>

#include "quarn/core/logger.h"
#include "quarn/graphics/vertexattributeids.h"
#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::mesh {

using quarn::math::Vector;
namespace ids = quarn::graphics::vertexattributeids;

MeshSplitter::WeldRecord MeshSplitter::makeWeldRecord(std::uint32_t vertex) const
{
    const Vector p = getPosition(vertex);
    return {p.x, p.y, p.z, 1.0f, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), vertex, vertex};
}

void MeshSplitter::weldPositions(std::vector<WeldRecord>& records)
{
    std::sort(records.begin(), records.end(),
              [](const WeldRecord& a, const WeldRecord& b) { return a.distance < b.distance; });
    for (std::size_t l = 0; l < records.size(); ++l) {
        const WeldRecord& lead = records[l];
        if (lead.representative != lead.vertex)
            continue;
        for (std::size_t q = l + 1; q < records.size() && records[q].distance - lead.distance < WELD_EPSILON; ++q) {
            WeldRecord& other = records[q];
            if (other.representative != other.vertex)
                continue;
            const float dx = other.x - lead.x, dy = other.y - lead.y, dz = other.z - lead.z;
            if (std::sqrt(dx * dx + dy * dy + dz * dz) < WELD_EPSILON)
                other.representative = lead.vertex;
        }
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const WeldRecord& a, const WeldRecord& b) { return a.vertex < b.vertex; });
}

namespace {

std::uint32_t representativeOf(const std::vector<MeshSplitter::WeldRecord>& records, std::uint32_t vertex)
{
    const auto found = std::lower_bound(records.begin(), records.end(), vertex,
                                        [](const MeshSplitter::WeldRecord& r, std::uint32_t v) { return r.vertex < v; });
    return found != records.end() && found->vertex == vertex ? found->representative : vertex;
}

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

} // namespace

void MeshSplitter::weldCutVertices(std::vector<CutEdge>& edges) const
{
    std::vector<WeldRecord> records;
    records.reserve(edges.size() * 2);
    for (const CutEdge& edge : edges) {
        records.push_back(makeWeldRecord(edge.from));
        records.push_back(makeWeldRecord(edge.to));
    }
    weldPositions(records);
    for (CutEdge& edge : edges) {
        edge.from = representativeOf(records, edge.from);
        edge.to = representativeOf(records, edge.to);
    }
}

std::uint32_t MeshSplitter::addCapVertex(const Vector& position, const Vector& normal, float u, float v)
{
    const std::uint32_t index = appendZeroVertex();
    setPosition(index, position);
    std::uint8_t* vertex = vertexAt(index);
    if (m_format.getFlags() & quarn::graphics::VertexFormat::VF_NORMAL) {
        const float n[3] = {normal.x, normal.y, normal.z};
        quarn::visuals::VertexAccess(m_format, ids::NORMAL).write(vertex, n);
    }
    const float uv[2] = {u, v};
    for (int set = 0; set < 8; ++set) {
        const quarn::graphics::VertexAttribute* attribute =
            m_format.findAttribute(quarn::graphics::VertexFormat::textureCoordinateAttribute(set));
        if (attribute && attribute->getType() == quarn::graphics::VertexAttribute::TYPE_FLOAT)
            std::memcpy(vertex + attribute->getOffset(), uv, std::min<std::uint32_t>(attribute->getSize(), 2) * 4);
    }
    return index;
}

void MeshSplitter::capCut(const Vector& normal, std::uint16_t part, std::vector<CutEdge>& cutEdges)
{
    weldCutVertices(cutEdges);
    std::stable_sort(cutEdges.begin(), cutEdges.end(), cutEdgeLess);
    const CapFrame frame(normal);
    const std::size_t edgeCount = cutEdges.size();
    std::vector<std::size_t> loop;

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
            const CutEdge key{0, edge.from, part, 0};
            const auto range = std::equal_range(cutEdges.begin(), cutEdges.end(), key, cutEdgeLess);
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
        if (loop.size() <= 2)
            continue;

        Vector centre(0.0f, 0.0f, 0.0f);
        for (std::size_t e : loop)
            centre = centre + getPosition(cutEdges[e].from);
        centre = centre * (1.0f / float(loop.size()));
        centre.w = 1.0f;
        const std::uint32_t middle = addCapVertex(centre, normal, 0.0f, 0.0f);
        for (std::size_t e : loop) {
            const CutEdge edge = cutEdges[e];
            const Vector p0 = getPosition(edge.from), p1 = getPosition(edge.to);
            const Vector d0 = p0 - centre, d1 = p1 - centre;
            const std::uint32_t r0 = addCapVertex(p0, normal, frame.u(d0), frame.v(d0));
            const std::uint32_t r1 = addCapVertex(p1, normal, frame.u(d1), frame.v(d1));
            m_triangles.push_back({edge.part, CAP_SUB_MESH, {r1, r0, middle}});
        }
    }
}

} // namespace quarn::mesh
