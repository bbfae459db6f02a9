/*
 * Searches for a walkable path over a navigation mesh and reduces it to a short list of waypoints.
 * The steps depend on their order: findNodePath sets the mesh and the node list, collectPortals
 * turns neighbouring nodes into portal indices, and smoothPath reads those portals to place the
 * turns. When no path is found the waypoints still hold start and end, so an empty node list is
 * the sign of failure. The route keeps a plain pointer to the mesh, which must outlive it.
 */
#include "quarn/navigation/route.h"

#include <cmath>

#include "quarn/ai/astar/astar.h"
#include "quarn/core/stats/cpuclock.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/navigation/debugmeshbuilder.h"
#include "quarn/navigation/navmesh.h"
#include "quarn/objects/mesh.h"

namespace quarn::navigation {

using quarn::math::Vector;

namespace {

// The graph A* walks: node ids are checked against the mesh before they
// index anything, since the reflected lists accept any appended record.
struct SearchInterface
{
    const NavMesh& mesh;
    const NavNode* goal;

    std::size_t nodeCount() const { return mesh.nodes.size(); }
    // The node's position in the mesh, which its id may not match.
    std::size_t id(const NavNode* node) const { return std::size_t(node - mesh.nodes.data()); }
    float cost(const NavNode* a, const NavNode* b) const { return (a->centre - b->centre).length(); }
    // Cost and heuristic are both straight distances between centres, so the estimate can't exceed
    // the cost still to come, which A* needs to find the shortest path by that measure.
    float heuristic(const NavNode* node) const { return (node->centre - goal->centre).length(); }

    template <typename Visit>
    void forEachNeighbour(const NavNode* node, Visit&& visit) const
    {
        // The portals of a node are the half-open range firstPortal to endPortal; a portal or
        // target the mesh doesn't know is skipped.
        for (std::int32_t p = node->firstPortal; p < node->endPortal; ++p) {
            const NavPortal* portal = mesh.getPortal(p);
            if (const NavNode* neighbour = portal ? mesh.getNode(portal->to) : nullptr)
                visit(neighbour);
        }
    }
};

// Falls back to findNearestNode when findNode gives nothing. The time covers both lookups, and the
// result is null only if both fail.
const NavNode* timedLookup(const NavMesh& mesh, const Vector& point, double& seconds)
{
    const std::int64_t begin = quarn::core::readCpuTicks();
    float distance = 0.0f;
    const NavNode* node = mesh.findNode(point, distance);
    if (!node)
        node = mesh.findNearestNode(point, distance);
    seconds = quarn::core::cpuTicksToSeconds(quarn::core::readCpuTicks() - begin);
    return node;
}

// Where along the portal edge (0 at a, 1 at b) the line comes nearest.
float closestParameter(const Vector& origin, const Vector& direction, const Vector& a, const Vector& b)
{
    // Solves for the point of the edge line nearest to the other line, so the two need not meet in
    // height. The length of direction cancels out, and callers can pass a plain difference of
    // points. Edge (0,0,0) to (2,0,0) with origin (1,0,-1) and direction (0,0,1): n is (0,-2,0),
    // the dot product 2, and 2 / 4 gives 0.5, the middle.
    const Vector e = b - a;
    const Vector n = e.cross(direction);
    return (origin - a).cross(direction).dot(n) / n.lengthsq();
}

bool passes(float s)
{
    // NaN (a line parallel to the edge) counts as passing.
    return !(s < 0.0f) && !(s > 1.0f);
}

// Writes a and b only on success; a null mesh, an unknown portal or a corner outside the vertex
// list gives false.
bool portalCorners(const Route& route, std::size_t k, Vector& a, Vector& b)
{
    const NavPortal* portal = route.mesh ? route.mesh->getPortal(route.portals[k]) : nullptr;
    if (!portal)
        return false;
    const auto& v = route.mesh->vertices;
    if (portal->firstCorner < 0 || portal->secondCorner < 0 || std::size_t(portal->firstCorner) >= v.size() ||
        std::size_t(portal->secondCorner) >= v.size())
        return false;
    a = v[std::size_t(portal->firstCorner)];
    b = v[std::size_t(portal->secondCorner)];
    return true;
}

// Tests the half-open range first to end. An empty range passes, which smoothPath relies on, and a
// portal without usable corners doesn't block the line.
bool passesPortals(const Route& route, const Vector& origin, const Vector& direction, std::size_t first,
                   std::size_t end)
{
    for (std::size_t k = first; k < end; ++k) {
        Vector a, b;
        if (portalCorners(route, k, a, b) && !passes(closestParameter(origin, direction, a, b)))
            return false;
    }
    return true;
}

} // namespace

Route Route::create(const NavMesh& mesh, const Vector& start, const Vector& end, float margin)
{
    Route route;
    if (findNodePath(route, mesh, start, end))
        collectPortals(route);
    smoothPath(start, route, end, margin);
    return route;
}

bool Route::findNodePath(Route& route, const NavMesh& mesh, const Vector& start, const Vector& end)
{
    const NavNode* from = timedLookup(mesh, start, route.startLookupTime);
    const NavNode* to = timedLookup(mesh, end, route.endLookupTime);
    // Set before the early return, so getNextWaypoint can still look up nodes when the search
    // fails.
    route.mesh = &mesh;
    // Nodes on different islands aren't connected, so the search is spared.
    if (!from || !to || from->island != to->island)
        return false;
    const std::int64_t begin = quarn::core::readCpuTicks();
    SearchInterface search{mesh, to};
    quarn::ai::astar::AStar<const NavNode*, float, SearchInterface> astar(search);
    for (const NavNode* node : astar.run(from, to))
        route.nodes.push_back(std::int32_t(search.id(node)));
    route.searchTime = quarn::core::cpuTicksToSeconds(quarn::core::readCpuTicks() - begin);
    return !route.nodes.empty();
}

void Route::collectPortals(Route& route)
{
    if (!route.mesh)
        return;
    // Written as i + 1 < size because size - 1 would wrap around on an empty list.
    for (std::size_t i = 0; i + 1 < route.nodes.size(); ++i) {
        const NavNode* a = route.mesh->getNode(route.nodes[i]);
        if (!a)
            continue;
        for (std::int32_t p = a->firstPortal; p < a->endPortal; ++p) {
            const NavPortal* portal = route.mesh->getPortal(p);
            // The first portal leading to the next node wins if several do. A pair without one
            // adds nothing, so the list can be shorter than nodes.size() - 1.
            if (portal && portal->to == route.nodes[i + 1]) {
                route.portals.push_back(p);
                break;
            }
        }
    }
}

void Route::smoothPath(const Vector& start, Route& route, const Vector& end, float margin)
{
    route.waypoints.clear();
    route.waypoints.push_back(start);
    Vector current = start;
    const std::size_t n = route.portals.size();
    std::size_t i = 0;
    while (i < n) {
        // Once the straight line to the end crosses the remaining portals, no more turns are
        // needed.
        if (passesPortals(route, current, end - current, i, n))
            break;
        Vector best = current;
        for (std::size_t k = i;; ++k) {
            Vector a, b;
            if (!portalCorners(route, k, a, b)) {
                a = best;
                b = best;
            }
            const Vector edge = b - a;
            // The margin as a fraction of the edge: margin 0.5 on an edge of length 2 gives t =
            // 0.25, so the candidates lie at a quarter and three quarters. The small addend keeps
            // them off the corners even with margin 0.
            const float t = margin / edge.length() + 0.00001f;
            Vector p1 = a + edge * t;
            Vector p2 = a + edge * (1.0f - t);
            const bool visible1 = passesPortals(route, start, p1 - start, i, k);
            const bool visible2 = passesPortals(route, start, p2 - start, i, k);
            // A blocked view commits the best point of the portal before and resumes at k. For k
            // == i the tested range is empty and both are visible, so i grows with every turn and
            // the outer loop ends.
            if (!visible1 || !visible2) {
                current = best;
                route.waypoints.push_back(best);
                i = k;
                break;
            }
            const float length1 = (p1 - start).length() + (p1 - end).length();
            const float length2 = (p2 - start).length() + (p2 - end).length();
            // Keeps the candidate with the shorter way from start through it to the end.
            best = length1 < length2 ? p1 : p2;
            best.w = 1.0f;
            if (k == n - 1) {
                current = best;
                route.waypoints.push_back(best);
                i = n;
                break;
            }
        }
    }
    route.waypoints.push_back(end);
}

Vector Route::getNextWaypoint(const Vector& position, float distance) const
{
    float vertical = 0.0f;
    const NavNode* node = mesh ? mesh->findNode(position, vertical) : nullptr;
    if (!node)
        return Vector(0.0f, 0.0f, 0.0f, 1.0f);
    // The bound i + 1 < size keeps waypoints[i + 1] below in range.
    for (std::size_t i = 1; i + 1 < waypoints.size() && i - 1 < portals.size(); ++i) {
        const NavPortal* portal = mesh->getPortal(portals[i - 1]);
        if (!portal || portal->from != std::int32_t(node - mesh->nodes.data()))
            continue;
        if ((waypoints[i - 1] - position).length() > distance)
            return waypoints[i];
        return waypoints[i + 1];
    }
    return waypoints.empty() ? Vector(0.0f, 0.0f, 0.0f, 1.0f) : waypoints.back();
}

// The distance is exclusive, and a route without waypoints is never reached.
bool Route::reachDestination(const Vector& position, float distance)
{
    return !waypoints.empty() && distance > (waypoints.back() - position).length();
}

quarn::objects::Visual* Route::createDebugRoute() const
{
    // The reference pointer owns the mesh until handOver passes it to the caller.
    quarn::objects::MeshRefPtr line = new quarn::objects::Mesh;
    setDebugVertices(*line, waypoints, true);
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < waypoints.size(); ++i)
        indices.push_back(i);
    const quarn::core::RefPtr<quarn::graphics::Shader> shader = createLineShader();
    shader->getOrCreateLightState()->setEnabled(false);
    addDebugSubMesh(*line, quarn::graphics::IndexBuffer::LINE_STRIP, indices, shader.get());
    return line.handOver();
}

} // namespace quarn::navigation
