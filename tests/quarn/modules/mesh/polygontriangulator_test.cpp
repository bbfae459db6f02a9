#include "quarn/modules/mesh/polygontriangulator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarn::mesh::test {
namespace {

using Point = PolygonTriangulator::Point;
using Ring = PolygonTriangulator::Ring;

// Appends the points of a ring and answers the ring.
Ring addRing(std::vector<Point>& points, const std::vector<Point>& corners)
{
    Ring ring;
    for (const Point& p : corners) {
        ring.push_back(std::uint32_t(points.size()));
        points.push_back(p);
    }
    return ring;
}

double twiceArea(const std::vector<Point>& points, const PolygonTriangulator::Triangle& t)
{
    const Point &a = points[t[0]], &b = points[t[1]], &c = points[t[2]];
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

TEST(PolygonTriangulatorTest, FillsOutlinesLessTheirHolesWithTheOutlinesWinding)
{
    const struct {
        const char* name;
        std::vector<Point> outline;
        std::vector<std::vector<Point>> holes;
    } cases[] = {
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {}},
        {"L clockwise", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, {}},
        {"collinear corners", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}, {}},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, {}},
        {"square with a hole", {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}}},
        {"clockwise square with a hole", {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}, {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}},
        {"two holes in a row", {{0, 0}, {6, 0}, {6, 2}, {0, 2}},
         {{{1, 0.5}, {1, 1.5}, {2, 1.5}, {2, 0.5}}, {{4, 0.5}, {4, 1.5}, {5, 1.5}, {5, 0.5}}}},
        {"hole touching the ray's corner", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{{1, 2}, {2, 3}, {3, 2}, {2, 1}}}},
    };
    for (const auto& c : cases) {
        std::vector<Point> points;
        const Ring outline = addRing(points, c.outline);
        std::vector<Ring> holeRings;
        for (const auto& h : c.holes)
            holeRings.push_back(addRing(points, h));
        std::vector<const Ring*> holes;
        double expected = PolygonTriangulator::signedArea(points, outline);
        for (const Ring& h : holeRings) {
            holes.push_back(&h);
            expected += PolygonTriangulator::signedArea(points, h);
        }
        std::vector<PolygonTriangulator::Triangle> triangles;
        PolygonTriangulator::triangulate(points, outline, holes, triangles);
        double sum = 0.0;
        for (const auto& t : triangles) {
            const double a = twiceArea(points, t);
            EXPECT_GT(a * expected, 0.0) << c.name << ": each triangle wound as the outline, none flat";
            sum += a;
        }
        EXPECT_NEAR(sum, expected, 1e-9) << c.name;
        EXPECT_EQ(triangles.size(), points.size() + 2 * holeRings.size() - 2) << c.name;
    }
}

TEST(PolygonTriangulatorTest, NestsHolesInTheSmallestOutlineAroundThem)
{
    std::vector<Point> points;
    const std::vector<Ring> rings = {
        addRing(points, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}),  // 0: outline
        addRing(points, {{2, 2}, {2, 8}, {8, 8}, {8, 2}}),      // 1: its hole
        addRing(points, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}),      // 2: island in the hole
        addRing(points, {{4.5, 4.5}, {4.5, 5.5}, {5.5, 5.5}, {5.5, 4.5}}), // 3: the island's hole
        addRing(points, {{20, 0}, {21, 0}, {22, 0}}),          // 4: no area
        addRing(points, {{30, 0}, {30, 1}, {31, 1}}),          // 5: a hole outside everything
    };
    const auto groups = PolygonTriangulator::nest(points, rings);
    const std::vector<std::vector<std::size_t>> expected = {{0, 1}, {2, 3}, {5}};
    EXPECT_EQ(groups, expected);
}

} // namespace
} // namespace quarn::mesh::test
