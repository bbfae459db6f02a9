#include "quarn/objects/intersectionoctree.h"

#include <algorithm>
#include <cmath>

namespace quarn::objects {

using quarn::math::Vector;

namespace {

float component(const Vector& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

bool IntersectionOctreeNode::overlaps(const Triangle& triangle, const VertexReader& vertex, const Vector& centre,
    float h)
{
    // Corners relative to the box centre.
    Vector p[3];
    for (int i = 0; i < 3; ++i) {
        const Vector v = vertex(triangle.indices[i]);
        p[i] = Vector(v.x - centre.x, v.y - centre.y, v.z - centre.z, 0.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        const float a = component(p[0], axis), b = component(p[1], axis), c = component(p[2], axis);
        if (std::min({a, b, c}) > h || std::max({a, b, c}) < -h)
            return false;
    }
    // The triangle's plane against the box.
    const Vector n(triangle.normal[0], triangle.normal[1], triangle.normal[2], 0.0f);
    const float radius = h * (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z));
    if (std::fabs(n.dot(p[0])) > radius)
        return false;
    // The nine edge-by-axis separating axes.
    const Vector edges[3] = {p[1] - p[0], p[2] - p[1], p[0] - p[2]};
    const Vector axes[3] = {Vector(1, 0, 0, 0), Vector(0, 1, 0, 0), Vector(0, 0, 1, 0)};
    for (const Vector& edge : edges)
        for (const Vector& unit : axes) {
            const Vector axis = edge.cross(unit);
            const float d0 = axis.dot(p[0]), d1 = axis.dot(p[1]), d2 = axis.dot(p[2]);
            const float r = h * (std::fabs(axis.x) + std::fabs(axis.y) + std::fabs(axis.z));
            if (std::min({d0, d1, d2}) > r || std::max({d0, d1, d2}) < -r)
                return false;
        }
    return true;
}

void IntersectionOctreeNode::subdivide(const std::vector<Triangle>& list, const VertexReader& vertex, int depth)
{
    const float quarter = size * 0.25f;
    std::vector<Triangle> inside;
    for (int cube = 0; cube < 8; ++cube) {
        const Vector childCentre(centre.x + ((cube & 4) ? quarter : -quarter),
            centre.y + ((cube & 2) ? quarter : -quarter), centre.z + ((cube & 1) ? quarter : -quarter), 1.0f);
        inside.clear();
        for (const Triangle& triangle : list)
            if (overlaps(triangle, vertex, childCentre, size * 0.25f))
                inside.push_back(triangle);
        if (inside.empty())
            continue;
        auto child = std::make_unique<IntersectionOctreeNode>();
        child->centre = childCentre;
        child->size = size * 0.5f;
        child->nextSibling = std::move(firstChild);
        if (inside.size() > LEAF_TRIANGLES && depth > 0)
            child->subdivide(inside, vertex, depth - 1);
        else
            child->triangles = inside;
        firstChild = std::move(child);
    }
}

bool IntersectionOctreeNode::hitByRay(const quarn::math::Ray& ray) const
{
    const float h = size * 0.5f;
    float candidate[3];
    bool outside[3];
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = component(ray.origin, axis), c = component(centre, axis);
        outside[axis] = o < c - h || o > c + h;
        candidate[axis] = o < c - h ? c - h : c + h;
        inside = inside && !outside[axis];
    }
    if (inside)
        return true;
    float t[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float d = component(ray.direction, axis);
        t[axis] = outside[axis] && d != 0.0f ? (candidate[axis] - component(ray.origin, axis)) / d : -1.0f;
    }
    const int best = int(std::max_element(t, t + 3) - t);
    if (t[best] < 0.0f)
        return false;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == best)
            continue;
        const float x = component(ray.origin, axis) + component(ray.direction, axis) * t[best];
        const float c = component(centre, axis);
        if (x < c - h || x > c + h)
            return false;
    }
    return true;
}

void IntersectionOctreeNode::collectLeaves(const quarn::math::Ray& ray,
    std::vector<const IntersectionOctreeNode*>& out) const
{
    for (const IntersectionOctreeNode* child = firstChild.get(); child; child = child->nextSibling.get()) {
        if (!child->hitByRay(ray))
            continue;
        if (!child->triangles.empty())
            out.push_back(child);
        else
            child->collectLeaves(ray, out);
    }
}

void IntersectionOctreeNode::destroy()
{
    // Siblings unlinked one by one, so a long chain is not freed recursively.
    while (firstChild) {
        std::unique_ptr<IntersectionOctreeNode> next = std::move(firstChild->nextSibling);
        firstChild->destroy();
        firstChild = std::move(next);
    }
    triangles.clear();
    triangles.shrink_to_fit();
}

} // namespace quarn::objects
