#pragma once

#include <array>
#include <memory>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/math/frustum.h"
#include "quarn/objects/node.h"

namespace quarn::objects {

// A cell of the quadtree over a terrain's ground rectangle, holding the
// patch nodes that lie wholly inside it.
class TerrainQuadTree
{
public:
    using NodeList = std::vector<quarn::core::RefPtr<Node>>;

    TerrainQuadTree() = default;
    TerrainQuadTree(const TerrainQuadTree& other);
    TerrainQuadTree& operator=(const TerrainQuadTree&) = delete;

    // rect: minX, minZ, maxX, maxZ, in the frame of the terrain, whose
    // world position is origin.
    void build(const std::array<float, 4>& rect, const NodeList& candidates,
               const quarn::math::Vector& origin = quarn::math::Vector());
    // Fills the results with the cells that are wholly inside or outside, or
    // leaves; an intersecting inner cell is split further.
    const std::vector<TerrainQuadTree*>& query(const quarn::math::Frustum& frustum, float minY, float maxY,
                                               const quarn::math::Vector& origin = quarn::math::Vector());

    const NodeList& nodes() const { return m_nodes; }
    // The nodes of an inner cell that no child took (they straddle a split).
    const NodeList& straddlers() const { return m_straddlers; }
    const std::array<float, 4>& rect() const { return m_rect; }
    int code() const { return m_code; }
    bool isLeaf() const { return m_leaf; }
    TerrainQuadTree* child(int i) const { return m_children[i].get(); }

private:
    void queryCell(TerrainQuadTree& root, const quarn::math::Frustum& frustum, float minY, float maxY,
                   const quarn::math::Vector& origin);

    NodeList m_nodes;
    NodeList m_straddlers;
    std::array<std::unique_ptr<TerrainQuadTree>, 4> m_children;
    std::array<float, 4> m_rect{};
    std::vector<TerrainQuadTree*> m_results;
    int m_code = 1;
    bool m_leaf = true;
};

} // namespace quarn::objects
