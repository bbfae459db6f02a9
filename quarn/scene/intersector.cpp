#include "quarn/scene/intersector.h"

#include <algorithm>
#include <cmath>

#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"

namespace quarn::scene {

Intersector::Intersector(const quarn::math::Ray& ray) : m_ray(ray)
{
    quarn::math::Vector& d = m_ray.direction;
    const float lengthSquared = d.x * d.x + d.y * d.y + d.z * d.z;
    m_valid = lengthSquared > 0.0f && std::isfinite(lengthSquared);
    if (m_valid) {
        const float inverse = 1.0f / std::sqrt(lengthSquared);
        d.x *= inverse;
        d.y *= inverse;
        d.z *= inverse;
    }
}

void Intersector::begin(quarn::objects::Node*)
{
    m_intersections.clear();
}

void Intersector::end()
{
    std::sort(m_intersections.begin(), m_intersections.end(),
        [](const Intersection& a, const Intersection& b) { return a.distance < b.distance; });
}

void Intersector::visitNode(quarn::objects::Node* node, int code)
{
    if (!m_valid || code == 0 || !node || !node->getVisual())
        return;
    // Copies: a visual's records go back to the pool at its next intersect,
    // and a visual shared by two nodes answers once per node.
    for (const Intersection* hit : node->getVisual()->intersect(m_ray, node))
        m_intersections.push_back(*hit);
}

const Intersection* Intersector::nearestIntersection() const
{
    return m_intersections.empty() ? nullptr : &m_intersections.front();
}

} // namespace quarn::scene
