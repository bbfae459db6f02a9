/*
 * Turns lists of triangle indices into strips and leftover triangles, and checks that nothing is
 * lost, doubled or turned over on the way. The groups that come out are unrolled into single
 * triangles again, each brought to a canonical rotation, and compared as multisets with the input.
 * Small hand-made lists fix how many strips and leftover indices to expect, and shuffled spheres
 * test the same on larger meshes.
 */
#include "quarn/modules/mesh/trianglestripper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>

#include "tests/quarn/modules/mesh/meshgeometry.h"

namespace quarn::mesh::test {
namespace {

using Group = TriangleStripper::PrimitiveGroup;
using Tri = std::array<std::uint32_t, 3>;

// A triangle's corners rotated to start at the smallest index, so that
// windings compare equal and reversed ones do not.
Tri canonical(Tri t)
{
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

// A multiset, so a triangle emitted twice shows up as a difference.
std::multiset<Tri> trianglesOf(const std::vector<Group>& groups)
{
    std::multiset<Tri> out;
    for (const Group& g : groups) {
        if (g.type == TriangleStripper::GROUP_TRIANGLES) {
            for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3)
                out.insert(canonical({g.indices[i], g.indices[i + 1], g.indices[i + 2]}));
            continue;
        }
        for (std::size_t k = 0; k + 2 < g.indices.size(); ++k) {
            Tri t = {g.indices[k], g.indices[k + 1], g.indices[k + 2]};
            // In a strip every second triangle runs the other way round, so its first two corners
            // are swapped back. The strip 0, 1, 2, 3 gives (0, 1, 2) and then (1, 2, 3), read as
            // (2, 1, 3).
            if (k & 1)
                std::swap(t[0], t[1]);
            out.insert(canonical(t));
        }
    }
    return out;
}

std::vector<Group> stripped(const std::vector<std::uint32_t>& indices)
{
    std::vector<Group> groups;
    TriangleStripper(indices).strip(groups);
    return groups;
}

TEST(TriangleStripperTest, SmallCases)
{
    const struct {
        const char* name;
        std::vector<std::uint32_t> indices;
        std::size_t strips;
        // Counted in indices, not triangles: 6 stands for two triangles left over.
        std::size_t leftover;
    } cases[] = {
        {"empty", {}, 0, 0},
        {"too short", {0, 1}, 0, 0},
        {"one triangle", {0, 1, 2}, 0, 3},
        {"two sharing an edge", {0, 1, 2, 2, 1, 3}, 1, 0},
        {"trailing indices ignored", {0, 1, 2, 2, 1, 3, 7, 8}, 1, 0},
        {"inconsistent winding", {0, 1, 2, 0, 1, 3}, 0, 6},
    };
    for (const auto& c : cases) {
        const std::vector<Group> groups = stripped(c.indices);
        std::size_t strips = 0, leftover = 0;
        for (const Group& g : groups)
            (g.type == TriangleStripper::GROUP_TRIANGLE_STRIP ? strips : leftover) +=
                g.type == TriangleStripper::GROUP_TRIANGLE_STRIP ? 1 : g.indices.size();
        EXPECT_EQ(strips, c.strips) << c.name;
        EXPECT_EQ(leftover, c.leftover) << c.name;
        if (c.strips == 1) {
            // Two triangles joined by an edge need four indices in a strip, against six as a list.
            EXPECT_EQ(groups[0].indices.size(), 4u) << c.name;
        }
    }
}

TEST(TriangleStripperTest, EveryTriangleComesOutOnceWithItsWinding)
{
    for (unsigned seed = 0; seed < 4; ++seed) {
        const Geometry sphere = Geometry::noisySphere(3, 0.0f, seed);
        std::vector<std::uint32_t> indices;
        std::multiset<Tri> expected;
        for (const auto& t : sphere.triangles) {
            indices.insert(indices.end(), t.begin(), t.end());
            expected.insert(canonical(t));
        }
        // Shuffle triangles so the start order differs per seed.
        std::mt19937 random(seed);
        std::vector<std::size_t> order(sphere.triangles.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        std::vector<std::uint32_t> shuffled;
        // Moves triangles as whole triples, so their windings survive the shuffle: triangle 5 is
        // copied from indices 15 to 17.
        for (std::size_t i : order)
            shuffled.insert(shuffled.end(), indices.begin() + 3 * i, indices.begin() + 3 * i + 3);
        const std::vector<Group> groups = stripped(shuffled);
        EXPECT_EQ(trianglesOf(groups), expected) << seed;
        for (const Group& g : groups)
            if (g.type == TriangleStripper::GROUP_TRIANGLE_STRIP) {
                // Ten indices make a strip of eight triangles, the longest accepted here.
                EXPECT_LE(g.indices.size(), 10u);
            }
    }
}

} // namespace
} // namespace quarn::mesh::test
