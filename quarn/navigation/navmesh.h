#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"
#include "quarn/navigation/navnode.h"
#include "quarn/navigation/recastconfiguration.h"

namespace quarn::objects {
class Node;
class Visual;
}

namespace quarn::navigation {

// Where an agent can walk: convex polygons joined by portals, built once
// from scene triangles and then only read.
class NavMesh : public quarn::core::RefCounted
{
public:
    using NodeList = std::vector<quarn::core::RefPtr<quarn::objects::Node>>;

    // Recast's polygon corners are 16-bit cell coordinates.
    static constexpr std::int64_t MAX_GRID_SIDE = 65535;
    // Recast keeps a column pointer per cell before any geometry is seen.
    static constexpr std::int64_t MAX_GRID_CELLS = std::int64_t(1) << 24;

    NavMesh();
    ~NavMesh() override;

    // Fills the graph from the triangles of the nodes' visuals; throws
    // quarn::core::Exception when a step fails, leaving the graph as it was.
    void build(const NodeList& geometry, const RecastConfiguration& configuration);

    // The polygon under or over the point; distance gets the vertical gap.
    const NavNode* findNode(const quarn::math::Vector& point, float& distance) const;
    // The polygon whose outline lies nearest to the point.
    const NavNode* findNearestNode(const quarn::math::Vector& point, float& bestDistance) const;
    bool isOnMap(const quarn::math::Vector& point) const;
    // A new wireframe mesh of the polygons; the caller takes it.
    quarn::objects::Visual* createDebugMesh() const;

    // The node's corners, or false when its index run or a vertex number
    // lies outside the mesh (nodes may be appended from outside).
    bool getCorners(const NavNode& node, std::vector<quarn::math::Vector>& corners) const;
    const NavNode* getNode(std::int32_t id) const;
    const NavPortal* getPortal(std::int32_t index) const;

    quarn::math::Vector minimum;
    quarn::math::Vector maximum;
    std::vector<quarn::math::Vector> vertices;
    std::vector<std::int32_t> indices;
    std::vector<NavNode> nodes;
    std::vector<NavPortal> portals;
};

using NavMeshRefPtr = quarn::core::RefPtr<NavMesh>;

// Appends the node when it has a visual, then its children, depth first.
void collectGeometryNodes(quarn::objects::Node* node, NavMesh::NodeList& list);
void collectNode(quarn::objects::Node* node, NavMesh::NodeList& list);

} // namespace quarn::navigation
