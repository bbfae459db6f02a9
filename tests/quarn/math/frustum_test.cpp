/*
 * Checks frustum culling, projection to the screen and picking rays against values worked out by
 * hand. perspective() supplies the projection matrices, and a Frustum is built from a view matrix
 * followed by a projection matrix. The classification fixture gives the sphere table and the box
 * table the same camera, so their cases can be read against one set of planes. Vectors are
 * compared with near(), which looks at w as well as x, y and z.
 */
#include "quarn/math/frustum.h"

#include "tests/quarn/math/mathtesting.h"

using quarn::math::AxisAlignedBox;
using quarn::math::Frustum;
using quarn::math::Matrix;
using quarn::math::Plane;
using quarn::math::Ray;
using quarn::math::Vector;
using quarn::math::testing::near;

namespace {

// The camera's OpenGL-style projection: 90° field of view, square, depth
// from near to far mapped to -1 … +1.
Matrix perspective(float near, float far)
{
    // The parameter near hides the comparison helper of the same name in this function. The fourth
    // row sets w to -z, so dividing by w shrinks things with their distance in front of the
    // camera.
    return Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, (far + near) / (near - far), 2 * far * near / (near - far), 0, 0,
                  -1, 0);
}

TEST(Frustum, PerspectiveMapsNearAndFarToMinusOneAndOne)
{
    // With near 1 and far 10 the third row holds -11/9 and -20/9. At z = -1 this gives clip z -1
    // and w 1, at z = -10 clip z 10 and w 10, hence -1 and 1 after the division.
    const Matrix p = perspective(1, 10);
    const Vector atNear = p.multiply44(Vector(0.5f, 0.5f, -1));
    const Vector atFar = p.multiply44(Vector(3, -3, -10));
    EXPECT_FLOAT_EQ(-1.0f, atNear.z / atNear.w);
    EXPECT_FLOAT_EQ(1.0f, atFar.z / atFar.w);
}

TEST(Frustum, PlanesOfIdentityAreTheUnitCube)
{
    const Frustum frustum(Matrix::IDENTITY, Matrix::IDENTITY);
    // With identity matrices the planes bound the cube from -1 to 1. A point's signed distance is
    // normal · point + distance, so the first entry is zero at z = -1 and grows towards the
    // inside. The entries stand in plane index order, and their number has to match PLANE_COUNT.
    const Plane expected[] = {
        Plane(Vector(0, 0, 1), 1), Plane(Vector(0, 0, -1), 1), Plane(Vector(1, 0, 0), 1),
        Plane(Vector(-1, 0, 0), 1), Plane(Vector(0, -1, 0), 1), Plane(Vector(0, 1, 0), 1),
    };
    for (int i = 0; i < Frustum::PLANE_COUNT; ++i) {
        EXPECT_TRUE(near(expected[i].normal, frustum.getPlane(i).normal)) << i;
        EXPECT_FLOAT_EQ(expected[i].distance, frustum.getPlane(i).distance) << i;
    }
}

TEST(Frustum, PerspectivePlanesAreNormalisedAndPointInwards)
{
    // The near plane follows from z + w >= 0, which here reads -20/9 z - 20/9 >= 0. Divided by its
    // length 20/9 it is normal (0, 0, -1) and distance -1, which gives true distances: 0 at z = -1
    // and 4 at z = -5.
    const Frustum frustum(Matrix::IDENTITY, perspective(1, 10));
    EXPECT_NEAR(0.0f, frustum.getPlane(Frustum::PLANE_NEAR).distanceTo(Vector(0, 0, -1)), 1e-5f);
    EXPECT_NEAR(0.0f, frustum.getPlane(Frustum::PLANE_FAR).distanceTo(Vector(0, 0, -10)), 1e-5f);
    for (int i = 0; i < Frustum::PLANE_COUNT; ++i) {
        EXPECT_FLOAT_EQ(1.0f, frustum.getPlane(i).normal.length()) << i;
        EXPECT_GT(frustum.getPlane(i).distanceTo(Vector(0, 0, -5)), 0.0f) << i;
    }
}

class FrustumClassification : public ::testing::Test
{
protected:
    // A camera at (0, 0, 5) looking at the origin: the frustum spans z from 4 to -5.
    Frustum m_frustum{Matrix::lookAtMatrix(Vector(0, 0, 5), Vector::ZERO, Vector::AXIS_Y), perspective(1, 10)};
};

TEST_F(FrustumClassification, Spheres)
{
    struct Case
    {
        const char* name;
        Vector centre;
        float radius;
        Frustum::Classification expected;
    };
    // From the origin the slanted side planes are 5 / √2, about 3.54, away. A radius of 1
    // therefore fits inside while a radius of 4 crosses them. The sphere at z = 4.5 has its centre
    // half a unit outside the near plane, less than its radius, so it still reaches in.
    const Case cases[] = {
        {"inside", Vector(0, 0, 0), 1, Frustum::CLASSIFICATION_INSIDE},
        {"crossing the sides", Vector(0, 0, 0), 4, Frustum::CLASSIFICATION_INTERSECTING},
        {"crossing the near plane", Vector(0, 0, 4.5f), 1, Frustum::CLASSIFICATION_INTERSECTING},
        {"behind the camera", Vector(0, 0, 7), 1, Frustum::CLASSIFICATION_OUTSIDE},
        {"beyond the far plane", Vector(0, 0, -7), 1, Frustum::CLASSIFICATION_OUTSIDE},
        {"beside", Vector(20, 0, 0), 1, Frustum::CLASSIFICATION_OUTSIDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, m_frustum.classifySphere(c.centre, c.radius)) << c.name;

    // Touching a plane from outside (distance exactly -radius) counts as outside.
    const Frustum cube(Matrix::IDENTITY, Matrix::IDENTITY);
    // The cube's near plane is z = -1: the centre at z = -2 is at distance -1, equal to -radius,
    // while z = -1.5 gives -0.5 and still overlaps.
    EXPECT_EQ(Frustum::CLASSIFICATION_OUTSIDE, cube.classifySphere(Vector(0, 0, -2), 1));
    EXPECT_EQ(Frustum::CLASSIFICATION_INTERSECTING, cube.classifySphere(Vector(0, 0, -1.5f), 1));
}

TEST_F(FrustumClassification, Boxes)
{
    struct Case
    {
        const char* name;
        Vector minimum;
        Vector maximum;
        Frustum::Classification expected;
    };
    // The enclosing box has no corner inside the frustum, yet no single plane has the whole box
    // behind it, so corners outside are not enough to reject a box. The near plane case stays
    // within x and y ±0.2, clear of the sides, which are 0.5 from the axis at z = 4.5.
    const Case cases[] = {
        {"inside", Vector(-1, -1, -1), Vector(1, 1, 1), Frustum::CLASSIFICATION_INSIDE},
        {"crossing the near plane only", Vector(-0.2f, -0.2f, 3), Vector(0.2f, 0.2f, 4.5f),
         Frustum::CLASSIFICATION_INTERSECTING},
        {"enclosing the frustum", Vector(-100, -100, -100), Vector(100, 100, 100),
         Frustum::CLASSIFICATION_INTERSECTING},
        {"behind the camera", Vector(-1, -1, 6), Vector(1, 1, 8), Frustum::CLASSIFICATION_OUTSIDE},
        {"left of the frustum", Vector(-20, -1, -1), Vector(-10, 1, 1), Frustum::CLASSIFICATION_OUTSIDE},
        {"beyond the far plane", Vector(-1, -1, -9), Vector(1, 1, -6), Frustum::CLASSIFICATION_OUTSIDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, m_frustum.classifyBox(c.minimum, c.maximum)) << c.name;
}

TEST(Frustum, BoundingBoxSpansCornersAwayFromOrigin)
{
    // The far face is 10 in front of the camera and reaches 10 to either side, so x runs from 90
    // to 110. A box grown from a zero start would take in the origin, which the last check rules
    // out.
    const Matrix view = Matrix::lookAtMatrix(Vector(100, 0, 0), Vector(100, 0, -1), Vector::AXIS_Y);
    const AxisAlignedBox box = Frustum(view, perspective(1, 10)).boundingBox();
    EXPECT_TRUE(near(Vector(90, -10, -10), box.minimum, 1e-2f));
    EXPECT_TRUE(near(Vector(110, 10, -1), box.maximum, 1e-2f));
    EXPECT_FALSE(box.contains(Vector::ZERO));
}

TEST(Frustum, ScreenProjection)
{
    const Matrix model = Matrix::translationMatrix(0, 0, -5);
    const Matrix projection = perspective(1, 10);
    struct Case
    {
        Vector point;
        Vector expected;
    };
    // Screen y runs downwards: the point (0, 5, 0) is 5 in front of the camera, lands on the top
    // edge of the view and gets y = 0.
    const Case cases[] = {
        {Vector(0, 0, 0), Vector(0.5f, 0.5f, 0, 1)},
        {Vector(0, 5, 0), Vector(0.5f, 0, 0, 1)},
        {Vector(-5, -5, 0), Vector(0, 1, 0, 1)},
    };
    for (const Case& c : cases) {
        // Just x and y are divided by w and mapped to 0 … 1; z and w come back as the undivided
        // clip values, so they are taken from the clip position here.
        const Vector clip = projection.multiply44(model.multiply44(c.point));
        Vector expected = c.expected;
        expected.z = clip.z;
        expected.w = clip.w;
        EXPECT_TRUE(near(expected, Frustum::screenProjection(c.point, model, Matrix::IDENTITY, projection)))
            << c.point;
        expected.x *= 640;
        expected.y *= 480;
        EXPECT_TRUE(near(expected, Frustum::viewportProjection(c.point, model, Matrix::IDENTITY, projection, 640, 480)))
            << c.point;
    }
}

TEST(Frustum, PickingRays)
{
    // The middle pixel maps to (0, 0) in the cube, and the ray starts on the near plane at z = -1.
    // Its direction has unit length although the far plane is 2 away.
    const Ray centre = Frustum::constructPickingRay(320, 240, Matrix::IDENTITY, Matrix::IDENTITY, 640, 480);
    EXPECT_TRUE(near(Vector(0, 0, -1, 1), centre.origin));
    EXPECT_TRUE(near(Vector(0, 0, 1, 1), centre.direction));

    // Through the top left corner of a perspective camera at (0, 0, 5).
    const Matrix view = Matrix::lookAtMatrix(Vector(0, 0, 5), Vector::ZERO, Vector::AXIS_Y);
    // Pixel (0, 0) is x = -1, y = 1 on the near plane, one unit in front of the camera at z = 5.
    // The vectors are rebuilt from x, y and z so that w plays no part in the comparison.
    const Ray corner = Frustum::constructPickingRay(0, 0, view, perspective(1, 10), 640, 480);
    EXPECT_TRUE(near(Vector(-1, 1, 4), Vector(corner.origin.x, corner.origin.y, corner.origin.z), 1e-4f));
    EXPECT_TRUE(near(Vector(-1, 1, -1).normalized(),
                     Vector(corner.direction.x, corner.direction.y, corner.direction.z), 1e-4f));
}

} // namespace
