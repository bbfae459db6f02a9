/*
 * Fills polygons given as rings of indices into a shared list of points, and checks the fill
 * without prescribing particular triangles. Each table entry is turned into an outline and its
 * holes by addRing and triangulated; the winding of the triangles, their total area and their
 * number must then agree with the rings. Together these leave little room for gaps, overlaps or
 * skipped corners. A second test gives loose rings to the nesting step and compares the groups of
 * outlines and holes it forms.
 */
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

// Signed: positive for corners running counter-clockwise, negative for clockwise, 0 when they lie
// on one line.
double twiceArea(const std::vector<Point>& points, const PolygonTriangulator::Triangle& t)
{
    const Point &a = points[t[0]], &b = points[t[1]], &c = points[t[2]];
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

TEST(PolygonTriangulatorTest, FillsOutlinesLessTheirHolesWithTheOutlinesWinding)
{
    struct Case
    {
        const char* name;
        std::vector<Point> outline;
        std::vector<std::vector<Point>> holes;
    };
    // Each hole is wound against its outline, in the clockwise cases too; the expected area
    // depends on that.
    std::vector<Case> cases = {
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {}},
        {"L clockwise", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, {}},
        {"collinear corners", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}, {}},
        // Corners a rounding error off the line of their neighbours, as
        // cut points along a flat face come: each is still a corner of a
        // triangle, so that no edge of the fill passes it by.
        {"corner just outside its neighbours' line", {{0, 0}, {1, 0}, {1, 1}, {0.5, 1 + 1e-14}, {0, 1}}, {}},
        {"corner just inside its neighbours' line", {{0, 0}, {1, 0}, {1, 1}, {0.5, 1 - 1e-14}, {0, 1}}, {}},
        {"corners just outside a long edge",
         {{0, 0}, {4, 0}, {4, 1}, {3, 1 + 1e-14}, {2, 1 + 2e-14}, {1, 1 + 1e-14}, {0, 1}}, {}},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, {}},
        {"square with a hole", {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}}},
        {"clockwise square with a hole", {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}, {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}},
        {"two holes in a row", {{0, 0}, {6, 0}, {6, 2}, {0, 2}},
         {{{1, 0.5}, {1, 1.5}, {2, 1.5}, {2, 0.5}}, {{4, 0.5}, {4, 1.5}, {5, 1.5}, {5, 0.5}}}},
        {"hole touching the ray's corner", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{{1, 2}, {2, 3}, {3, 2}, {2, 1}}}},
    };
    // Rings of many corners, where each ear is checked only against the
    // corners near it: deep reflex corners close to the ears' edges.
    {
        // Each tooth is half a unit wide, and the floor between teeth lies 0.01 above the bottom
        // edge, so the comb's back is a very thin strip.
        Case comb{"comb of 40 teeth", {{0, 0}, {40, 0}}, {}};
        for (int tooth = 39; tooth >= 0; --tooth)
            for (const Point& p : std::vector<Point>{{tooth + 1.0, 5}, {tooth + 0.5, 5}, {tooth + 0.5, 0.01}, {tooth + 0.0, 0.01}})
                if (!(tooth == 0 && p[0] == 0.0))
                    comb.outline.push_back(p);
        comb.outline.push_back({0, 5});
        cases.push_back(comb);
        // The inner braces make one empty hole, which the loop below fills through holes[0].
        Case star{"star of 48 spikes round a ring of 40", {}, {{}}};
        for (int k = 0; k < 96; ++k) {
            // Odd corners are tips at radius 10, even ones notches at radius 3, barely clear of
            // the hole at 2.9. The hole's angle runs backwards to wind it against the outline.
            const double angle = 6.283185307179586 * k / 96.0, radius = k % 2 ? 10.0 : 3.0;
            star.outline.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
        for (int k = 0; k < 40; ++k) {
            const double angle = -6.283185307179586 * k / 40.0;
            star.holes[0].push_back({2.9 * std::cos(angle), 2.9 * std::sin(angle)});
        }
        cases.push_back(star);
        // A spiral corridor: each ear's box holds many corners of the
        // neighbouring turns.
        Case spiral{"spiral", {}, {}};
        std::vector<Point> inner;
        for (int k = 0; k < 120; ++k) {
            // The radius grows by 0.25 * 6.28, about 1.57, per turn and the corridor is 0.8 wide,
            // so neighbouring turns stay about 0.77 apart and the outline doesn't cross itself.
            const double angle = 0.2 * k, radius = 1.0 + 0.25 * angle;
            spiral.outline.push_back({(radius + 0.8) * std::cos(angle), (radius + 0.8) * std::sin(angle)});
            inner.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
        // Out along the outer wall and back along the inner one, which closes the two into a
        // single ring.
        spiral.outline.insert(spiral.outline.end(), inner.rbegin(), inner.rend());
        cases.push_back(spiral);
    }
    for (const auto& c : cases) {
        std::vector<Point> points;
        const Ring outline = addRing(points, c.outline);
        std::vector<Ring> holeRings;
        for (const auto& h : c.holes)
            holeRings.push_back(addRing(points, h));
        std::vector<const Ring*> holes;
        double expected = PolygonTriangulator::signedArea(points, outline);
        for (const Ring& h : holeRings) {
            // The pointers stay valid because holeRings is complete by now and no longer grows.
            holes.push_back(&h);
            // Adding subtracts, as the hole's area has the other sign. signedArea is compared with
            // sums of twiceArea, so it too is twice the area: the square with a hole gives 32 - 8
            // = 24.
            expected += PolygonTriangulator::signedArea(points, h);
        }
        std::vector<PolygonTriangulator::Triangle> triangles;
        PolygonTriangulator::triangulate(points, outline, holes, triangles);
        double sum = 0.0;
        for (const auto& t : triangles) {
            const double a = twiceArea(points, t);
            // The product is positive when both have the same sign, which covers clockwise
            // outlines as well.
            EXPECT_GT(a * expected, 0.0) << c.name << ": each triangle wound as the outline, none flat";
            sum += a;
        }
        EXPECT_NEAR(sum, expected, 1e-9) << c.name;
        // Each hole adds two triangles to the usual corners less two: 6 corners give 4, and 8
        // corners with one hole give 8. A corner 1e-14 off a line could be skipped without the
        // area showing it, but not without the count doing so.
        EXPECT_EQ(triangles.size(), points.size() + 2 * holeRings.size() - 2) << c.name;
    }
}

TEST(PolygonTriangulatorTest, NestsHolesInTheSmallestOutlineAroundThem)
{
    std::vector<Point> points;
    // Elements of a braced list are evaluated in order, so the rings take up the points one after
    // another. Counter-clockwise rings are outlines here and clockwise ones holes.
    const std::vector<Ring> rings = {
        addRing(points, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}),  // 0: outline
        addRing(points, {{2, 2}, {2, 8}, {8, 8}, {8, 2}}),      // 1: its hole
        addRing(points, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}),      // 2: island in the hole
        addRing(points, {{4.5, 4.5}, {4.5, 5.5}, {5.5, 5.5}, {5.5, 4.5}}), // 3: the island's hole
        addRing(points, {{20, 0}, {21, 0}, {22, 0}}),          // 4: no area
        addRing(points, {{30, 0}, {30, 1}, {31, 1}}),          // 5: a hole outside everything
    };
    const auto groups = PolygonTriangulator::nest(points, rings);
    // Ring 3 lies within both outlines and goes to the smaller, ring 2. Ring 4 has no area and is
    // dropped, while ring 5, a hole with no outline round it, keeps a group of its own.
    const std::vector<std::vector<std::size_t>> expected = {{0, 1}, {2, 3}, {5}};
    EXPECT_EQ(groups, expected);
}

} // namespace
} // namespace quarn::mesh::test
