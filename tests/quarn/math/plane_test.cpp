/*
 * Checks planes of the form normal · point + distance = 0, and the change of a ray into local
 * space. FLOOR, the plane z = 2, is the common subject, met by rays, segments, points and further
 * planes. Several queries report success in their return value and the result through a reference,
 * so the tests also look at what a failed query leaves there.
 */
#include "quarn/math/plane.h"

#include <sstream>
#include <stdexcept>

#include "quarn/math/ray.h"
#include "tests/quarn/math/mathtesting.h"

using quarn::math::Matrix;
using quarn::math::Plane;
using quarn::math::Ray;
using quarn::math::Vector;
using quarn::math::testing::near;
using quarn::math::testing::PI;

namespace {

// z = 2, normal +z.
const Plane FLOOR(Vector(0, 0, 1), -2.0f);

TEST(Plane, FromPointAndDirections)
{
    // The normal is the second direction crossed with the first, so it points to -z here, and
    // exchanging the two would turn it round. The distance 3 makes the given point lie on the
    // plane.
    const Plane plane(Vector(0, 0, 3), Vector(1, 0, 0), Vector(0, 1, 0));
    EXPECT_TRUE(near(Vector(0, 0, -1), plane.normal));
    EXPECT_FLOAT_EQ(3.0f, plane.distance);
    EXPECT_FLOAT_EQ(0.0f, plane.distanceTo(Vector(7, -2, 3)));
    EXPECT_FLOAT_EQ(-2.0f, plane.distanceTo(Vector(0, 0, 5)));
}

TEST(Plane, Normalize)
{
    Plane plane(Vector(0, 3, 4), 10.0f);
    // Returns the length before scaling. The distance is divided by it too, 10 / 5 = 2, which
    // keeps the plane where it was.
    EXPECT_FLOAT_EQ(5.0f, plane.normalize());
    EXPECT_TRUE(near(Vector(0, 0.6f, 0.8f), plane.normal));
    EXPECT_FLOAT_EQ(2.0f, plane.distance);
}

TEST(Plane, RayIntersection)
{
    struct Case
    {
        const char* name;
        Ray ray;
        bool hit;
        float t;
    };
    // t counts lengths of the ray's direction, which need not be a unit vector: (0, 0, 2) covers
    // the 2 units to the floor at t = 1. A hit behind the origin returns false but still writes t
    // = -2, while a parallel ray leaves t alone, so t means a hit just when the result is true.
    const Case cases[] = {
        {"towards", Ray(Vector(1, 1, 0), Vector(0, 0, 2)), true, 1.0f},
        {"starting on it", Ray(Vector(1, 1, 2), Vector(0, 1, 1)), true, 0.0f},
        {"away", Ray(Vector(1, 1, 0), Vector(0, 0, -1)), false, -2.0f},
        {"parallel", Ray(Vector(1, 1, 0), Vector(1, 0, 0)), false, 42.0f},
    };
    for (const Case& c : cases) {
        float t = 42.0f;
        EXPECT_EQ(c.hit, FLOOR.intersection(c.ray, t)) << c.name;
        EXPECT_FLOAT_EQ(c.t, t) << c.name;
        if (c.hit) {
            EXPECT_TRUE(near(c.ray.origin + c.ray.direction * c.t, FLOOR.calcIntersection(c.ray))) << c.name;
        } else {
            try {
                FLOOR.calcIntersection(c.ray);
                ADD_FAILURE() << c.name;
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ("No intersection between ray and plane!", e.what()) << c.name;
            }
        }
    }
}

TEST(Plane, IntersectedNeedsStrictlyOppositeSides)
{
    EXPECT_TRUE(FLOOR.intersected(Vector(0, 0, 0), Vector(0, 0, 3)));
    EXPECT_FALSE(FLOOR.intersected(Vector(0, 0, 0), Vector(5, 5, 1)));
    // A point on the plane has distance 0 and is on neither side.
    EXPECT_FALSE(FLOOR.intersected(Vector(0, 0, 2), Vector(0, 0, 3)));
}

TEST(Plane, Reflect)
{
    // The point is 1 above the floor and moves down by twice that, from z = 3 to z = 1.
    EXPECT_TRUE(near(Vector(1, 2, 1), FLOOR.reflect(Vector(1, 2, 3, 0))));
    // The normal's length is divided out once only: no mirror image unless it is unit length.
    EXPECT_TRUE(near(Vector(1, 2, -1), Plane(Vector(0, 0, 2), -4.0f).reflect(Vector(1, 2, 3))));
}

TEST(Plane, TwoAndThreePlanes)
{
    const Plane wall(Vector(1, 0, 0), -1.0f); // x = 1
    Ray line;
    ASSERT_TRUE(FLOOR.intersectPlane(wall, line));
    // The direction is the floor's normal crossed with the wall's, and the origin is the point of
    // the line nearest to the world's origin.
    EXPECT_TRUE(near(Vector(1, 0, 2), line.origin));
    EXPECT_TRUE(near(Vector(0, 1, 0), line.direction));

    // Parallel planes share no line, and the ray passed in keeps its old value.
    Ray untouched(Vector(9, 9, 9), Vector(8, 8, 8));
    EXPECT_FALSE(FLOOR.intersectPlane(Plane(Vector(0, 0, 1), 5.0f), untouched));
    EXPECT_TRUE(near(Vector(9, 9, 9), untouched.origin));

    Vector point;
    // The third plane is y = -3, as its distance is added to the dot product. In the next call two
    // of the planes are parallel, so no single point exists.
    ASSERT_TRUE(Plane::intersectPlanes(FLOOR, wall, Plane(Vector(0, 1, 0), 3.0f), point));
    EXPECT_TRUE(near(Vector(1, -3, 2), point));
    EXPECT_FALSE(Plane::intersectPlanes(FLOOR, wall, Plane(Vector(1, 0, 0), 3.0f), point));
}

TEST(Plane, TextForm)
{
    std::ostringstream out;
    out << Plane(Vector(0, 1, 0), -2.5f);
    EXPECT_EQ("n: 0, 1, 0 / d: -2.5", out.str());
}

TEST(Ray, TransformToLocalKeepsParameters)
{
    // Undoing the transform takes the origin to (0, 0, 5) and then halves it, and turns the
    // direction to (4, 0, 0) and halves that. The local direction must not be made unit length, or
    // a t found in local space would no longer hold in the world.
    const Matrix m = Matrix::translationMatrix(10, 0, 0) * Matrix::rotationMatrixZ(PI / 2) *
                     Matrix::scaleMatrix(2, 2, 2);
    const Ray world(Vector(10, 0, 5), Vector(0, -4, 0));
    const Ray local = world.transformToLocal(m);
    EXPECT_TRUE(near(Vector(0, 0, 2.5f), local.origin));
    EXPECT_TRUE(near(Vector(2, 0, 0), local.direction));
    // The same parameter reaches the same point on both sides.
    EXPECT_TRUE(near(world.origin + world.direction * 0.75f,
                     m.multiply3(local.origin + local.direction * 0.75f)));
}

} // namespace
