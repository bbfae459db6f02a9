#pragma once

#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/math/ray.h"
#include "quarn/objects/visitor.h"
#include "quarn/scene/intersection.h"

namespace quarn::scene {

// Carries a ray through a scene graph (Node::traverseIntersect) and collects
// the hits the visuals report, nearest first. The hits are copies: a visual
// shared by several nodes reports afresh for each.
class Intersector : public quarn::objects::Visitor
{
public:
    using IntersectionList = std::vector<Intersection>;

    // The direction is normalised; a zero direction finds nothing.
    explicit Intersector(const quarn::math::Ray& ray);

    void begin(quarn::objects::Node* root) override;
    void end() override;
    void visitNode(quarn::objects::Node* node, int code) override;

    const quarn::math::Ray& getRay() const { return m_ray; }
    // The nearest hit, or null when there is none.
    const Intersection* nearestIntersection() const;
    const IntersectionList& intersections() const { return m_intersections; }

protected:
    // False for a zero or non-finite direction: such a ray finds nothing.
    bool isValid() const { return m_valid; }
    void addIntersection(const Intersection& hit) { m_intersections.push_back(hit); }

private:
    quarn::math::Ray m_ray;
    bool m_valid = false;
    IntersectionList m_intersections;
};

// Names scripts see; nothing creates or fills them.
class SpatialGraph : public quarn::core::RefCounted
{
};

class Quadtree : public SpatialGraph
{
};

} // namespace quarn::scene
