/*
 * Sorts triangles into nested cubes so that a ray needs to be tested only against those in the
 * cubes it passes through. subdivide splits a node into up to eight children, using overlaps to
 * decide which triangles each one receives, and recurses while a child holds too many.
 * collectLeaves walks the finished tree with the ray and gathers the leaves it meets. Children
 * form a singly linked chain owned through firstChild and nextSibling, and only leaves below the
 * starting node store triangles.
 */
#include "quarn/objects/intersectionoctree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn::objects {

using quarn::math::Vector;

namespace {

float component(const Vector& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

// Looks for an axis on which triangle and cube are apart, h being half the cube's edge.
// Comparisons are strict, so mere contact counts as overlap and a triangle on a shared face goes
// to both neighbours.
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
    // The cube's reach along the normal. The normal need not have unit length, as both sides scale
    // with it: for h = 1 and normal (1, 1, 1) the reach is 3, so a corner at (4, 0, 0) is apart.
    const float radius = h * (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z));
    if (std::fabs(n.dot(p[0])) > radius)
        return false;
    // The nine edge-by-axis separating axes.
    const Vector edges[3] = {p[1] - p[0], p[2] - p[1], p[0] - p[2]};
    const Vector axes[3] = {Vector(1, 0, 0, 0), Vector(0, 1, 0, 0), Vector(0, 0, 1, 0)};
    for (const Vector& edge : edges)
        for (const Vector& unit : axes) {
            // An edge parallel to the unit axis gives a zero vector; all values are then 0 and the
            // strict tests separate nothing.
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
    // Both the offset of a child's centre and half its edge: a parent of size 8 has children of
    // size 4 centred 2 away on each axis.
    const float quarter = size * 0.25f;
    std::vector<Triangle> inside;
    for (int cube = 0; cube < 8; ++cube) {
        // Bits 4, 2 and 1 of the index choose the positive side in x, y and z, so cube 5 lies at
        // +x, -y, +z.
        const Vector childCentre(centre.x + ((cube & 4) ? quarter : -quarter),
            centre.y + ((cube & 2) ? quarter : -quarter), centre.z + ((cube & 1) ? quarter : -quarter), 1.0f);
        inside.clear();
        for (const Triangle& triangle : list)
            if (overlaps(triangle, vertex, childCentre, size * 0.25f))
                inside.push_back(triangle);
        // Empty cubes get no node, so a chain may have fewer than eight entries.
        if (inside.empty())
            continue;
        auto child = std::make_unique<IntersectionOctreeNode>();
        child->centre = childCentre;
        child->size = size * 0.5f;
        // The new child goes in front of the chain, which therefore runs from the highest cube
        // index to the lowest. The old head must be moved out before firstChild is replaced.
        child->nextSibling = std::move(firstChild);
        // When depth runs out, a leaf keeps all its triangles, however many. A child that is split
        // stores none itself, and collectHitLeaves tells the two apart by that.
        if (inside.size() > LEAF_TRIANGLES && depth > 0)
            child->subdivide(inside, vertex, depth - 1);
        else
            child->triangles = inside;
        firstChild = std::move(child);
    }
}

namespace {

// The ray prepared once for the slab test of every cube on its way.
struct RaySlabs
{
    explicit RaySlabs(const quarn::math::Ray& ray)
    {
        for (int axis = 0; axis < 3; ++axis) {
            origin[axis] = component(ray.origin, axis);
            const float d = component(ray.direction, axis);
            // Parallel axes are marked apart because an infinite inverse times a zero distance
            // would give NaN.
            parallel[axis] = d == 0.0f;
            inverse[axis] = parallel[axis] ? 0.0f : 1.0f / d;
        }
    }

    // Whether the ray (t >= 0) meets the closed cube.
    bool hits(const Vector& centre, float h) const
    {
        // Starting at 0 rejects cubes wholly behind the origin. From x = -3 along +X, a cube with
        // centre 0 and h = 1 is crossed from t = 2 to 4.
        float near = 0.0f;
        float far = std::numeric_limits<float>::infinity();
        for (int axis = 0; axis < 3; ++axis) {
            const float low = component(centre, axis) - h;
            const float high = component(centre, axis) + h;
            if (parallel[axis]) {
                if (origin[axis] < low || origin[axis] > high)
                    return false;
                continue;
            }
            float t0 = (low - origin[axis]) * inverse[axis];
            float t1 = (high - origin[axis]) * inverse[axis];
            // With a negative direction the high face is met first.
            if (t0 > t1)
                std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
            if (near > far)
                return false;
        }
        return true;
    }

    float origin[3];
    float inverse[3];
    bool parallel[3];
};

void collectHitLeaves(const IntersectionOctreeNode& node, const RaySlabs& ray,
    std::vector<const IntersectionOctreeNode*>& out)
{
    // Tests the children and not the node itself. Leaves come in chain order, not by distance, and
    // a triangle that spans several cubes can turn up in more than one.
    for (const IntersectionOctreeNode* child = node.firstChild.get(); child; child = child->nextSibling.get()) {
        if (!ray.hits(child->centre, child->size * 0.5f))
            continue;
        if (!child->triangles.empty())
            out.push_back(child);
        else
            collectHitLeaves(*child, ray, out);
    }
}

} // namespace

bool IntersectionOctreeNode::hitByRay(const quarn::math::Ray& ray) const
{
    return RaySlabs(ray).hits(centre, size * 0.5f);
}

void IntersectionOctreeNode::collectLeaves(const quarn::math::Ray& ray,
    std::vector<const IntersectionOctreeNode*>& out) const
{
    collectHitLeaves(*this, RaySlabs(ray), out);
}

void IntersectionOctreeNode::destroy()
{
    // Siblings unlinked one by one, so a long chain is not freed recursively.
    while (firstChild) {
        // The sibling is taken out before firstChild is overwritten, as that assignment deletes
        // the old child and whatever it still owns. Recursion then goes only as deep as the tree.
        std::unique_ptr<IntersectionOctreeNode> next = std::move(firstChild->nextSibling);
        firstChild->destroy();
        firstChild = std::move(next);
    }
    triangles.clear();
    // Clearing alone would keep the capacity; this asks for the memory to be released as well.
    triangles.shrink_to_fit();
}

} // namespace quarn::objects
