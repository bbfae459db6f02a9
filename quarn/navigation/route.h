#pragma once

#include <cstdint>
#include <vector>

#include "quarn/math/vector.h"

namespace quarn::objects {
class Visual;
}

namespace quarn::navigation {

class NavMesh;
struct NavNode;
struct NavPortal;

// A walkable path over a navigation mesh: the polygons crossed, the portals
// between them and the smoothed waypoints. Nodes and portals are kept by
// position in the mesh's lists, so a mesh whose lists grow never leaves the
// route pointing into freed storage.
class Route
{
public:
    static Route create(const NavMesh& mesh, const quarn::math::Vector& start, const quarn::math::Vector& end,
                        float margin);

    static bool findNodePath(Route& route, const NavMesh& mesh, const quarn::math::Vector& start,
                             const quarn::math::Vector& end);
    static void collectPortals(Route& route);
    static void smoothPath(const quarn::math::Vector& start, Route& route, const quarn::math::Vector& end,
                           float margin);

    quarn::math::Vector getNextWaypoint(const quarn::math::Vector& position, float distance) const;
    bool reachDestination(const quarn::math::Vector& position, float distance);
    // A new red line strip through the waypoints; the caller takes it.
    quarn::objects::Visual* createDebugRoute() const;

    const NavMesh* mesh = nullptr;
    std::vector<std::int32_t> nodes;
    std::vector<std::int32_t> portals;
    std::vector<quarn::math::Vector> waypoints;
    double searchTime = 0.0;
    double startLookupTime = 0.0;
    double endLookupTime = 0.0;
};

} // namespace quarn::navigation
