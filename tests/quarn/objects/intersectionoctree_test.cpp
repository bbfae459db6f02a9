/*
 * Checks an octree that sorts triangles into cubes so that a ray need only look at the leaves it
 * passes. Triangles are gathered in a plain list, the root is split through a callback that looks
 * up vertices by number, and the leaves are then counted or collected along a ray. The root is
 * given its size before it is split and holds no triangles itself afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "quarn/objects/intersectionoctree.h"

namespace quarn::objects {
namespace {

using quarn::math::Ray;
using quarn::math::Vector;

// Triangles in the z = z0 plane given by their corner positions.
struct Soup
{
    std::vector<Vector> points;
    std::vector<Triangle> triangles;

    void add(const Vector& a, const Vector& b, const Vector& c)
    {
        Triangle t;
        // Numbers the three points before they are appended below, so the order matters; triangles
        // never share a point.
        for (int i = 0; i < 3; ++i)
            t.indices[i] = std::uint32_t(points.size() + i);
        Vector n = (b - a).cross(c - a);
        n.normalize();
        t.normal[0] = n.x;
        t.normal[1] = n.y;
        t.normal[2] = n.z;
        points.insert(points.end(), {a, b, c});
        triangles.push_back(t);
    }
    IntersectionOctreeNode::VertexReader reader() const
    {
        // The reader holds a pointer to this soup, which must outlive it; at() throws on a number
        // out of range.
        return [this](std::uint32_t i) { return points.at(i); };
    }
};

// Walks the children as a linked list and adds to the total in stored, which the caller must set
// to zero. The node passed in is not counted, so an unsplit root gives 0.
int countLeaves(const IntersectionOctreeNode& node, std::size_t& stored)
{
    int leaves = 0;
    for (const IntersectionOctreeNode* child = node.firstChild.get(); child; child = child->nextSibling.get()) {
        if (child->firstChild)
            leaves += countLeaves(*child, stored);
        else {
            ++leaves;
            stored += child->triangles.size();
        }
    }
    return leaves;
}

TEST(IntersectionOctreeTest, FewTrianglesMakeLeafChildrenAndSharedTrianglesAreStoredTwice)
{
    Soup soup;
    soup.add(Vector(-0.9f, -0.9f, -0.5f), Vector(-0.6f, -0.9f, -0.5f), Vector(-0.6f, -0.6f, -0.5f));
    // Lies on the x = 0 plane between the cubes.
    soup.add(Vector(0.0f, 0.2f, 0.2f), Vector(0.0f, 0.6f, 0.2f), Vector(0.0f, 0.6f, 0.6f));
    IntersectionOctreeNode root;
    root.size = 2.0f;
    root.subdivide(soup.triangles, soup.reader(), 5);
    std::size_t stored = 0;
    // The first triangle lies in one cube. The second lies in the plane x = 0 and belongs to the
    // cubes on both sides, which makes three leaves and three entries; cubes without triangles get
    // no child.
    EXPECT_EQ(countLeaves(root, stored), 3);
    EXPECT_EQ(stored, 3u);
    EXPECT_TRUE(root.triangles.empty());
    root.destroy();
    EXPECT_EQ(root.firstChild, nullptr);
}

TEST(IntersectionOctreeTest, CrowdedCubesAreSubdividedAndRaysFindTheirLeaves)
{
    Soup soup;
    for (int i = 0; i < 200; ++i) {
        const float x = -0.95f + 0.0095f * float(i);
        soup.add(Vector(x, -0.9f, -0.9f), Vector(x + 0.005f, -0.9f, -0.9f), Vector(x, -0.895f, -0.9f));
    }
    IntersectionOctreeNode root;
    root.size = 2.0f;
    root.subdivide(soup.triangles, soup.reader(), 5);
    std::size_t stored = 0;
    // The row along x touches just two of the root's eight cubes, so more than two leaves means
    // that they were split again.
    EXPECT_GT(countLeaves(root, stored), 2);
    EXPECT_GE(stored, 200u);

    std::vector<const IntersectionOctreeNode*> leaves;
    root.collectLeaves(Ray(Vector(-2, -0.9f, -0.9f, 1), Vector(1, 0, 0, 0)), leaves);
    std::size_t found = 0;
    for (const auto* leaf : leaves)
        found += leaf->triangles.size();
    EXPECT_GE(found, 200u);

    leaves.clear();
    // Parallel to X but outside the slab in y.
    root.collectLeaves(Ray(Vector(-2, 1.5f, -0.9f, 1), Vector(1, 0, 0, 0)), leaves);
    EXPECT_TRUE(leaves.empty());
    // From inside the root cube, straight through the crowded corner.
    root.collectLeaves(Ray(Vector(-0.5f, -0.9f, -0.9f, 1), Vector(-1, 0, 0, 0)), leaves);
    EXPECT_FALSE(leaves.empty());
    root.destroy();
}

TEST(IntersectionOctreeTest, TheRayMeetsTheClosedCubeOnlyAheadOfItsOrigin)
{
    IntersectionOctreeNode cube;
    cube.centre = Vector(0, 0, 0, 1);
    cube.size = 2.0f;
    struct Case
    {
        Vector origin;
        Vector direction;
        bool hits;
    };
    // The cube spans -1 to 1 on each axis. The last ray reaches x = -1 at y = 1.1, just above the
    // top, so it misses.
    const Case cases[] = {
        {Vector(-5, 0, 0, 1), Vector(1, 0, 0, 0), true},
        {Vector(5, 0, 0, 1), Vector(1, 0, 0, 0), false},        // pointing away
        {Vector(0.5f, 0.5f, 0.5f, 1), Vector(0, 1, 0, 0), true}, // from inside
        {Vector(-5, 1, 1, 1), Vector(1, 0, 0, 0), true},         // along an edge of the closed cube
        {Vector(-5, 1.01f, 0, 1), Vector(1, 0, 0, 0), false},    // parallel, just outside
        {Vector(-5, -5, 0, 1), Vector(1, 1, 0, 0), true},        // diagonal through the middle
        {Vector(-5, -2.9f, 0, 1), Vector(1, 1, 0, 0), false},    // diagonal past a corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.origin.x << " " << c.origin.y << " " << c.origin.z);
        EXPECT_EQ(cube.hitByRay(Ray(c.origin, c.direction)), c.hits);
    }
}

} // namespace
} // namespace quarn::objects
