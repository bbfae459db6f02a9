#include "quarn/math/convexhull.h"

#include <cmath>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/math/random.h"
#include "tests/quarn/math/mathtesting.h"

using quarn::math::Vector;

namespace {

// The hull's vertices are input points moved by up to 0.05 in the positive
// direction; near 10 a float rounds that sum by up to a millionth more.
bool isPerturbedCopyOf(const Vector& hullPoint, const Vector& input)
{
    const float most = 0.05f + 1e-5f;
    const Vector d = hullPoint - input;
    return d.x >= 0 && d.y >= 0 && d.z >= 0 && d.x <= most && d.y <= most && d.z <= most;
}

int countCopies(const std::vector<Vector>& hull, const Vector& input)
{
    int count = 0;
    for (const Vector& p : hull)
        count += isPerturbedCopyOf(p, input) ? 1 : 0;
    return count;
}

// The generator is seeded from the clock; a fixed seed makes every run of
// these tests see the same perturbations.
class ConvexHull : public ::testing::Test
{
protected:
    void SetUp() override { quarn::math::convexHullRandom().setState(20261216); }
};

std::vector<Vector> cubeCorners()
{
    std::vector<Vector> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? 10.0f : 0.0f, i & 2 ? 10.0f : 0.0f, i & 4 ? 10.0f : 0.0f);
    return corners;
}

TEST_F(ConvexHull, CubeCornersGivenTwice)
{
    std::vector<Vector> points = cubeCorners();
    const std::vector<Vector> corners = points;
    points.insert(points.end(), corners.begin(), corners.end());
    // Each run perturbs differently: the hull builder's generator runs on.
    for (int run = 0; run < 200; ++run) {
        std::vector<Vector> hull = {Vector(99, 99, 99)};
        quarn::math::convexHull(points, hull);
        ASSERT_EQ(8u, hull.size());
        for (const Vector& corner : corners)
            EXPECT_EQ(1, countCopies(hull, corner)) << corner;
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
