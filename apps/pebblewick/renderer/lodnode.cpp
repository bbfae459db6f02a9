/*
 * Keeps detail levels sorted by distance and lets culling descend into one of them, while plain
 * traversal, ray tests and updates go to the first level's node. traverseCull turns the bounding
 * sphere's centre into a view depth, and selectLevel turns that depth into the index of the level
 * to descend into. The list is sorted only when a level is added or removed, so a distance changed
 * in between does not move its level until the next such call.
 */
#include "apps/pebblewick/renderer/lodnode.h"

#include <algorithm>

#include "quarn/objects/visitor.h"

namespace quarn::pebblewick::renderer {

LODNode::LODNode() = default;

LODNode::~LODNode() = default;

quarn::objects::Node* LODNode::firstLevelNode() const
{
    return m_detailLevels.empty() ? nullptr : m_detailLevels.front()->getNode();
}

void LODNode::traverse(quarn::objects::Visitor& visitor, int code)
{
    if (quarn::objects::Node* node = firstLevelNode())
        node->traverse(visitor, code);
}

void LODNode::traverseIntersectImpl(quarn::objects::Visitor& visitor, const quarn::math::Ray& ray)
{
    if (quarn::objects::Node* node = firstLevelNode())
        node->traverseIntersectImpl(visitor, ray);
}

void LODNode::update(double time, double deltaTime)
{
    if (quarn::objects::Node* node = firstLevelNode())
        node->update(time, deltaTime);
}

int LODNode::selectLevel(float depth, float radius) const
{
    const int count = static_cast<int>(m_detailLevels.size());
    // With distances 10 and 50 and radius 2, depth 11 gives 11 - 12 < 0 and picks level 0, while
    // depth 12 gives exactly 0, fails the strict test and moves on to level 1. In a list of one or
    // two levels the last is taken at any depth; a longer list has no such fallback and can end in
    // -1.
    for (int i = 0; i < std::min(count, 2); ++i)
        if (depth - (m_detailLevels[std::size_t(i)]->getDistance() + radius) < 0.0f || i == count - 1)
            return i;
    // Levels past the second are never chosen.
    return -1;
}

void LODNode::traverseCull(quarn::objects::Visitor& visitor, const quarn::math::Frustum& frustum)
{
    if (m_detailLevels.empty())
        return;
    quarn::math::Vector center;
    const float radius = getBoundingSphere(center);
    if (frustum.classifySphere(center, radius) == quarn::math::Frustum::CLASSIFICATION_OUTSIDE)
        return;
    quarn::objects::Node* first = firstLevelNode();
    // A first level without children hides the whole node, even when the level chosen by depth
    // would have content.
    if (!first || first->getChildren().empty())
        return;
    const quarn::math::Matrix& view = frustum.getViewMatrix();
    // Only the z row of the view transform is needed; it is negated because the camera looks along
    // negative z.
    const float depth = -(view(2, 0) * center.x + view(2, 1) * center.y + view(2, 2) * center.z + view(2, 3));
    const int chosen = selectLevel(depth, radius);
    if (chosen < 0)
        return;
    if (quarn::objects::Node* node = m_detailLevels[std::size_t(chosen)]->getNode())
        node->traverseCull(visitor, frustum);
}

void LODNode::sortLevels()
{
    std::stable_sort(m_detailLevels.begin(), m_detailLevels.end(),
                     [](const DetailLevelRefPtr& a, const DetailLevelRefPtr& b) {
                         return a->getDistance() < b->getDistance();
                     });
}

void LODNode::addDetailLevel(DetailLevel* level)
{
    if (!level)
        return;
    m_detailLevels.emplace_back(level);
    sortLevels();
    addChild(level->getNode());
}

void LODNode::removeDetailLevel(DetailLevel* level)
{
    auto found = std::find(m_detailLevels.begin(), m_detailLevels.end(), level);
    if (found != m_detailLevels.end())
        m_detailLevels.erase(found);
    sortLevels();
}

} // namespace quarn::pebblewick::renderer
