#include "quarn/math/convexhull.h"

#include <cmath>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/math/random.h"
#include "tests/quarn/math/mathtesting.h"

using quarn::math::Vector;

namespace {

// The hull's vertices are input points moved either way on each axis by at
// most a hundred-thousandth of the cloud's size (10 unless said otherwise),
// plus a float's rounding of the sum.
bool isPerturbedCopyOf(const Vector& hullPoint, const Vector& input, float size = 10.0f)
{
    const float most = 1e-5f * size * 1.01f + 1e-6f * size;
    const Vector d = hullPoint - input;
    return std::fabs(d.x) <= most && std::fabs(d.y) <= most && std::fabs(d.z) <= most;
}

int countCopies(const std::vector<Vector>& hull, const Vector& input, float size = 10.0f)
{
    int count = 0;
    for (const Vector& p : hull)
        count += isPerturbedCopyOf(p, input, size) ? 1 : 0;
    return count;
}

// The generator is seeded from the clock; a fixed seed makes every run of
// these tests see the same perturbations.
class ConvexHull : public ::testing::Test
{
protected:
    void SetUp() override { quarn::math::convexHullRandom().setState(20261216); }
};

std::vector<Vector> cubeCorners(float side = 10.0f)
{
    std::vector<Vector> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? side : 0.0f, i & 2 ? side : 0.0f, i & 4 ? side : 0.0f);
    return corners;
}

TEST_F(ConvexHull, CubeCornersGivenTwiceStayOnTheirCorners)
{
    // A hull vertex moves with the size of the cloud, either way: a small
    // piece's hull is as close to it as a large one's.
    for (const float side : {10.0f, 0.2f}) {
        std::vector<Vector> points = cubeCorners(side);
        const std::vector<Vector> corners = points;
        points.insert(points.end(), corners.begin(), corners.end());
        int below = 0, above = 0;
        // Each run perturbs differently: the hull builder's generator runs on.
        for (int run = 0; run < 200; ++run) {
            std::vector<Vector> hull = {Vector(99, 99, 99)};
            quarn::math::convexHull(points, hull);
            ASSERT_EQ(8u, hull.size());
            for (const Vector& corner : corners)
                EXPECT_EQ(1, countCopies(hull, corner, side)) << corner;
            for (const Vector& p : hull)
                (p.x < std::round(p.x / side) * side ? below : above) += 1;
        }
        EXPECT_GT(below, 400) << side;
        EXPECT_GT(above, 400) << side;
    }
}

TEST_F(ConvexHull, CubeWithInnerPoints)
{
    std::vector<Vector> points = cubeCorners();
    const std::vector<Vector> corners = points;
    const std::vector<Vector> inner = {Vector(5, 5, 5), Vector(4, 6, 5), Vector(2, 3, 4)};
    points.insert(points.end(), inner.begin(), inner.end());
    int cleanRuns = 0;
    for (int run = 0; run < 200; ++run) {
        std::vector<Vector> hull;
        quarn::math::convexHull(points, hull);
        for (const Vector& corner : corners)
            EXPECT_EQ(1, countCopies(hull, corner)) << corner;
        // Faces are never merged, so a point in a gap between the tetrahedra
        // built so far can still be taken as the farthest from an inner face
        // once the corners are used up.
        int kept = 0;
        for (const Vector& p : inner)
            kept += countCopies(hull, p);
        EXPECT_EQ(8u + static_cast<std::size_t>(kept), hull.size());
        cleanRuns += kept == 0 ? 1 : 0;
    }
    // Mostly the inner points are removed inside some tetrahedron.
    EXPECT_GT(cleanRuns, 100);
}

TEST_F(ConvexHull, TetrahedronAndFlatClouds)
{
    const std::vector<Vector> tetrahedron = {Vector(0, 0, 0), Vector(4, 0, 0), Vector(0, 4, 0), Vector(0, 0, 4)};
    std::vector<Vector> hull;
    quarn::math::convexHull(tetrahedron, hull);
    ASSERT_EQ(4u, hull.size());
    for (const Vector& p : tetrahedron)
        EXPECT_EQ(1, countCopies(hull, p)) << p;

    // All on one plane: the perturbation lifts them off it.
    std::vector<Vector> flat;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            flat.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
    quarn::math::convexHull(flat, hull);
    EXPECT_GE(hull.size(), 4u);
}

TEST_F(ConvexHull, StopsAfterFiftyFaceSteps)
{
    // Every point of a sphere is a hull vertex; the search stops early.
    std::vector<Vector> sphere;
    const int count = 2000;
    for (int i = 0; i < count; ++i) {
        const float z = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / count;
        const float r = std::sqrt(1.0f - z * z);
        const float phi = static_cast<float>(i) * 2.3999632f;
        sphere.emplace_back(100.0f * r * std::cos(phi), 100.0f * r * std::sin(phi), 100.0f * z);
    }
    std::vector<Vector> hull;
    quarn::math::convexHull(sphere, hull);
    EXPECT_LE(hull.size(), 4u + 50u);
    EXPECT_GT(hull.size(), 30u);
}

TEST_F(ConvexHull, TooFewDistinctPoints)
{
    const std::vector<std::vector<Vector>> clouds = {
        {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)},
        std::vector<Vector>(20, Vector(3, 3, 3)),
        {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 0, 0), Vector(0, 0, 0)},
        {},
    };
    for (const std::vector<Vector>& cloud : clouds) {
        std::vector<Vector> hull = {Vector(1, 2, 3)};
        try {
            quarn::math::convexHull(cloud, hull);
            ADD_FAILURE() << cloud.size();
        } catch (const quarn::core::Exception& e) {
            EXPECT_EQ("less than 4 points left for the convex hull", e.getMessage());
        }
        EXPECT_TRUE(hull.empty());
    }
}

} // namespace
