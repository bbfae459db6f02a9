/*
 * Checks the tangent, bitangent and normal worked out from two triangle edges and the texture
 * coordinates of the corners. One function derives the normal, the other is given it and fits the
 * tangents to it. Both return false for texture coordinates without area, and still fill their
 * outputs with the unit axes.
 */
#include "quarn/math/tangentframe.h"

#include "tests/quarn/math/mathtesting.h"

using quarn::math::Vector;
using quarn::math::testing::near;

namespace {

// A triangle with its expected frame. The edges run from the first corner to the second and third;
// st holds s and t for the three corners in turn. The expected directions have unit length,
// however far the texture is stretched.
struct Triangle
{
    const char* name;
    Vector edge1;
    Vector edge2;
    float st[6];
    Vector tangent;
    Vector bitangent;
    Vector normal;
};

// The tangent follows increasing s and the bitangent increasing t on the surface.
const Triangle TRIANGLES[] = {
    {"plain", Vector(1, 0, 0), Vector(0, 1, 0), {0, 0, 1, 0, 0, 1}, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)},
    {"stretched texture", Vector(1, 0, 0), Vector(0, 1, 0), {0, 0, 2, 0, 0, 1}, Vector(1, 0, 0), Vector(0, 1, 0),
     Vector(0, 0, 1)},
    {"texture turned", Vector(1, 0, 0), Vector(0, 1, 0), {0, 0, 0, 1, -1, 0}, Vector(0, -1, 0), Vector(1, 0, 0),
     Vector(0, 0, 1)},
    {"tilted", Vector(1, 0, 1), Vector(0, 1, 0), {0, 0, 1, 0, 0, 1}, Vector(1, 0, 1).normalized(), Vector(0, 1, 0),
     Vector(-1, 0, 1).normalized()},
};

// In the turned case t grows along edge1 and s falls along edge2, so the tangent is −edge2 = (0,
// −1, 0) and the bitangent is edge1.
TEST(TangentFrame, FollowsTextureDirections)
{
    for (const Triangle& c : TRIANGLES) {
        Vector tangent, bitangent, normal;
        ASSERT_TRUE(quarn::math::calculateTangentFrame(c.edge1, c.edge2, c.st[0], c.st[1], c.st[2], c.st[3], c.st[4],
                                                       c.st[5], tangent, bitangent, normal))
            << c.name;
        EXPECT_TRUE(near(c.tangent, tangent)) << c.name;
        EXPECT_TRUE(near(c.bitangent, bitangent)) << c.name;
        EXPECT_TRUE(near(c.normal, normal)) << c.name;
    }
}

TEST(TangentFrame, WithNormalIsOrthogonalisedAgainstIt)
{
    const Vector normal(0, 0, 1);
    Vector tangent, bitangent;
    // The raw tangent (1, 0, 1) leans out of the surface; taking away its part along the normal
    // leaves (1, 0, 0).
    ASSERT_TRUE(quarn::math::calculateTangentFrameWithNormal(Vector(1, 0, 1), Vector(0, 1, 0), 0, 0, 1, 0, 0, 1,
                                                             normal, tangent, bitangent));
    EXPECT_TRUE(near(Vector(1, 0, 0), tangent));
    EXPECT_TRUE(near(Vector(0, 1, 0), bitangent));

    ASSERT_TRUE(quarn::math::calculateTangentFrameWithNormal(Vector(1, 0, 0), Vector(0, 1, 0), 0, 0, 0, 1, -1, 0,
                                                             normal, tangent, bitangent));
    EXPECT_TRUE(near(Vector(0, -1, 0), tangent));
    EXPECT_TRUE(near(Vector(1, 0, 0), bitangent));
}

TEST(TangentFrame, CollinearTextureCoordinatesGiveUnitAxes)
{
    // Filled with 9 so that a failing call that left its outputs alone would be noticed.
    Vector tangent(9, 9, 9), bitangent(9, 9, 9), normal(9, 9, 9);
    // The determinant is 1 · 2.00001 − 2 · 1, about 0.00001, so nearly collinear coordinates are
    // refused as well as exactly collinear ones.
    EXPECT_FALSE(quarn::math::calculateTangentFrame(Vector(1, 0, 0), Vector(0, 1, 0), 0, 0, 1, 1, 2, 2.00001f,
                                                    tangent, bitangent, normal));
    EXPECT_TRUE(near(Vector::AXIS_X, tangent));
    EXPECT_TRUE(near(Vector::AXIS_Y, bitangent));
    EXPECT_TRUE(near(Vector::AXIS_Z, normal));
    tangent = bitangent = Vector(9, 9, 9);
    EXPECT_FALSE(quarn::math::calculateTangentFrameWithNormal(Vector(1, 0, 0), Vector(0, 1, 0), 0, 0, 1, 1, 2, 2,
                                                              Vector::AXIS_Z, tangent, bitangent));
    EXPECT_TRUE(near(Vector::AXIS_X, tangent));
    EXPECT_TRUE(near(Vector::AXIS_Y, bitangent));
}

} // namespace
