/*
 * Sorts patch nodes into a quadtree over the ground plane and finds the cells to draw or skip for
 * a frustum. Building keeps the nodes that fit a cell and hands them down to four quadrants until
 * a cell holds fewer than two or no quadrant takes one. A query walks down from its starting cell,
 * stores the classification of each visited cell and collects the results in the starting cell.
 * Build must run first, since a query reads the rectangles and children it leaves behind.
 */
#include "quarn/scene/terrain/terrainquadtree.h"

#include <algorithm>

namespace quarn::objects {

using quarn::math::Vector;

// The children are copied deeply. The query results are left out because they point at cells of
// the other tree.
TerrainQuadTree::TerrainQuadTree(const TerrainQuadTree& other)
    : m_nodes(other.m_nodes), m_straddlers(other.m_straddlers), m_rect(other.m_rect), m_code(other.m_code),
      m_leaf(other.m_leaf)
{
    for (int i = 0; i < 4; ++i)
        if (other.m_children[i])
            m_children[i] = std::make_unique<TerrainQuadTree>(*other.m_children[i]);
}

void TerrainQuadTree::build(const std::array<float, 4>& rect, const NodeList& candidates, const Vector& origin)
{
    m_rect = rect;
    m_nodes.clear();
    m_straddlers.clear();
    for (auto& child : m_children)
        child.reset();
    for (const auto& node : candidates) {
        Vector lo, hi;
        node->getBoundingBox(lo, hi);
        lo.x -= origin.x;
        lo.z -= origin.z;
        hi.x -= origin.x;
        hi.z -= origin.z;
        // Borders count as inside: in a cell over 0..64, split at 32, a box over 0..32 fits the
        // first half, while one over 16..48 fits neither.
        if (lo.x >= rect[0] && hi.x <= rect[2] && lo.z >= rect[1] && hi.z <= rect[3])
            m_nodes.push_back(node);
    }
    m_leaf = true;
    if (m_nodes.size() < 2)
        return;
    const float cx = (rect[0] + rect[2]) * 0.5f;
    const float cz = (rect[1] + rect[3]) * 0.5f;
    const std::array<std::array<float, 4>, 4> quads = {{{rect[0], rect[1], cx, cz},
                                                          {cx, rect[1], rect[2], cz},
                                                          {rect[0], cz, cx, rect[3]},
                                                          {cx, cz, rect[2], rect[3]}}};
    for (int i = 0; i < 4; ++i) {
        m_children[i] = std::make_unique<TerrainQuadTree>();
        m_children[i]->build(quads[i], m_nodes, origin);
        if (!m_children[i]->m_nodes.empty())
            m_leaf = false;
    }
    if (m_leaf)
        return;
    // A node that fits no quadrant would be lost when the query descends.
    for (const auto& node : m_nodes) {
        const bool taken = std::any_of(m_children.begin(), m_children.end(), [&](const auto& child) {
            return std::find(child->m_nodes.begin(), child->m_nodes.end(), node) != child->m_nodes.end();
        });
        if (!taken)
            m_straddlers.push_back(node);
    }
}

const std::vector<TerrainQuadTree*>& TerrainQuadTree::query(const quarn::math::Frustum& frustum, float minY,
                                                             float maxY, const Vector& origin)
{
    m_results.clear();
    queryCell(*this, frustum, minY, maxY, origin);
    return m_results;
}

void TerrainQuadTree::queryCell(TerrainQuadTree& root, const quarn::math::Frustum& frustum, float minY, float maxY,
                                const Vector& origin)
{
    m_code = frustum.classifyBox(Vector(origin.x + m_rect[0], minY, origin.z + m_rect[1], 1.0f),
                                 Vector(origin.x + m_rect[2], maxY, origin.z + m_rect[3], 1.0f));
    // Cells outside the frustum are reported too, so callers must read the code. Descendants of a
    // cell that stops here are not visited and keep their earlier code.
    if (m_code != quarn::math::Frustum::CLASSIFICATION_INTERSECTING || m_leaf) {
        root.m_results.push_back(this);
        return;
    }
    // Reported for its straddling nodes only; the children report the rest.
    if (!m_straddlers.empty())
        root.m_results.push_back(this);
    for (auto& child : m_children)
        child->queryCell(root, frustum, minY, maxY, origin);
}

} // namespace quarn::objects
