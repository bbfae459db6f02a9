/*
 * Appends Recast's polygons to a navigation mesh as nodes, joins them with portals and numbers the
 * connected islands. Each polygon leaves one record per edge, and sorting those records brings the
 * two sides of a shared edge together. The portals are then grouped by the node they leave, since
 * a node stores only a range into the portal list. Only polygons of the same call are linked with
 * each other; what the mesh held before stays.
 */
#include "quarn/navigation/polymeshconversion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "quarn/navigation/navmesh.h"

namespace quarn::navigation {

using quarn::math::Vector;

namespace {

constexpr std::uint16_t NO_INDEX = 0xFFFF;

// One polygon edge; both polygons that share an edge make the same key.
struct EdgeRecord
{
    std::int32_t polygon;
    // Both next and own are positions in the mesh's index list, not vertex numbers: own is where
    // the edge starts, next where it ends.
    std::int32_t next;
    std::int32_t own;
    std::array<std::uint16_t, 6> key;
};

// The larger corner comes first, so direction does not matter: (1,0,2) to (3,0,2) and the way back
// both give 3 0 2 1 0 2. Coordinates are compared instead of vertex numbers, so a corner stored
// twice still matches.
std::array<std::uint16_t, 6> edgeKey(const std::uint16_t* a, const std::uint16_t* b)
{
    const bool aFirst = std::lexicographical_compare(b, b + 3, a, a + 3);
    const std::uint16_t* first = aFirst ? a : b;
    const std::uint16_t* second = aFirst ? b : a;
    return {first[0], first[1], first[2], second[0], second[1], second[2]};
}

// The centre is the mean of the corners and the radius the distance to the farthest, which
// findNearestNode relies on to skip nodes. Without corners the defaults stay.
void computeMetrics(NavNode& node, const std::vector<Vector>& corners)
{
    if (corners.empty())
        return;
    node.minimum = corners[0];
    node.maximum = corners[0];
    Vector sum(0.0f, 0.0f, 0.0f);
    for (const Vector& c : corners) {
        node.minimum.x = std::min(node.minimum.x, c.x);
        node.minimum.y = std::min(node.minimum.y, c.y);
        node.minimum.z = std::min(node.minimum.z, c.z);
        node.maximum.x = std::max(node.maximum.x, c.x);
        node.maximum.y = std::max(node.maximum.y, c.y);
        node.maximum.z = std::max(node.maximum.z, c.z);
        sum += c;
    }
    node.centre = sum * (1.0f / float(corners.size()));
    node.centre.w = 1.0f;
    float farthest = 0.0f;
    for (const Vector& c : corners)
        farthest = std::max(farthest, (c - node.centre).lengthsq());
    node.radius = std::sqrt(farthest);
    float area = 0.0f;
    for (std::size_t k = 0; k + 2 < corners.size(); ++k)
        area += 0.5f * (corners[k + 1] - corners[0]).cross(corners[k + 2] - corners[0]).length();
    node.area = area;
}

void numberIslands(NavMesh& mesh)
{
    // Numbers already given (a mesh converted into more than once) are kept.
    std::int32_t counter = 0;
    for (const NavNode& node : mesh.nodes)
        counter = std::max(counter, node.island);
    std::vector<std::int32_t> visit;
    for (NavNode& seed : mesh.nodes) {
        if (seed.island != 0)
            continue;
        seed.island = ++counter;
        visit.assign(1, seed.id);
        // The list grows while it is walked, so it is read by index; a node enters once because it
        // gets its number when it is added.
        for (std::size_t v = 0; v < visit.size(); ++v) {
            const NavNode& node = mesh.nodes[std::size_t(visit[v])];
            for (std::int32_t p = node.firstPortal; p < node.endPortal; ++p) {
                NavNode& neighbour = mesh.nodes[std::size_t(mesh.portals[std::size_t(p)].to)];
                if (neighbour.island == 0) {
                    neighbour.island = counter;
                    visit.push_back(neighbour.id);
                }
            }
        }
    }
}

} // namespace

void convertPolyMesh(NavMesh& mesh, const PolyMeshView& view)
{
    const std::size_t vertexBase = mesh.vertices.size();
    const std::size_t nodeBase = mesh.nodes.size();
    for (std::int32_t v = 0; v < view.vertexCount; ++v) {
        const std::uint16_t* c = view.verts + 3 * v;
        mesh.vertices.emplace_back(float(c[0]) * view.cs + view.bmin[0], float(c[1]) * view.ch + view.bmin[1],
                                   float(c[2]) * view.cs + view.bmin[2], 1.0f);
    }

    std::vector<EdgeRecord> edges;
    std::vector<Vector> corners;
    for (std::int32_t p = 0; p < view.polygonCount; ++p) {
        // Each polygon has nvp corner slots followed by nvp more that are skipped here; portals
        // come from the edge records instead.
        const std::uint16_t* poly = view.polys + std::size_t(p) * 2 * std::size_t(view.nvp);
        const std::int32_t start = std::int32_t(mesh.indices.size());
        corners.clear();
        std::int32_t count = 0;
        while (count < view.nvp && poly[count] != NO_INDEX)
            ++count;
        // A corner Recast never made would read past its vertex list.
        if (std::any_of(poly, poly + count, [&](std::uint16_t v) { return v >= view.vertexCount; }))
            count = 0;
        for (std::int32_t j = 0; j < count; ++j) {
            const std::int32_t next = j + 1 >= count ? 0 : j + 1;
            edges.push_back({std::int32_t(nodeBase) + p, start + next, start + j,
                             edgeKey(view.verts + 3 * poly[j], view.verts + 3 * poly[next])});
            mesh.indices.push_back(std::int32_t(vertexBase) + poly[j]);
            corners.push_back(mesh.vertices[vertexBase + poly[j]]);
        }
        // A polygon without usable corners still becomes a node with an empty index run, so that
        // ids stay equal to positions.
        NavNode node;
        node.mesh = &mesh;
        node.id = std::int32_t(nodeBase) + p;
        node.firstIndex = start;
        node.endIndex = std::int32_t(mesh.indices.size());
        computeMetrics(node, corners);
        mesh.nodes.push_back(node);
    }

    std::sort(edges.begin(), edges.end(), [](const EdgeRecord& a, const EdgeRecord& b) { return a.key < b.key; });
    std::vector<NavPortal> found;
    const auto portalOf = [&mesh](const EdgeRecord& from, const EdgeRecord& to) {
        // The end corner is stored first: an edge from vertex 4 to 5 gives firstCorner 5 and
        // secondCorner 4, and a neighbour of the same winding stores them the other way round.
        return NavPortal{from.polygon, to.polygon, mesh.indices[std::size_t(from.next)],
                         mesh.indices[std::size_t(from.own)]};
    };
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        if (edges[e].key != edges[e + 1].key)
            continue;
        found.push_back(portalOf(edges[e], edges[e + 1]));
        found.push_back(portalOf(edges[e + 1], edges[e]));
    }
    std::stable_sort(found.begin(), found.end(), [](const NavPortal& a, const NavPortal& b) { return a.from < b.from; });
    // Nodes that no portal leaves are not visited and keep their empty range from 0 to 0.
    for (std::size_t i = 0; i < found.size();) {
        NavNode& node = mesh.nodes[std::size_t(found[i].from)];
        node.firstPortal = std::int32_t(mesh.portals.size());
        for (; i < found.size() && found[i].from == node.id; ++i)
            mesh.portals.push_back(found[i]);
        node.endPortal = std::int32_t(mesh.portals.size());
    }
    // Comes last because it follows the portal ranges set above.
    numberIslands(mesh);
}

} // namespace quarn::navigation
