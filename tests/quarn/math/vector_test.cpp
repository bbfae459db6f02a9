/*
 * Checks vectors that compute with x, y and z and carry w beside them: lengths and zero tests
 * leave w out, and a default vector is a point with w = 1.
 */
#include "quarn/math/vector.h"

#include <cmath>

#include "tests/quarn/math/mathtesting.h"

using quarn::math::Vector;
using quarn::math::testing::near;

namespace {

TEST(Vector, DefaultsAndConstantsArePoints)
{
    EXPECT_TRUE(near(Vector(0, 0, 0, 1), Vector()));
    EXPECT_TRUE(near(Vector(0, 0, 0, 1), Vector::ZERO));
    EXPECT_TRUE(near(Vector(1, 1, 1, 1), Vector::AXIS_XYZ));
    // The 9 shows that this constructor reads three floats and sets w itself.
    const float f[4] = {1, 2, 3, 9};
    EXPECT_TRUE(near(Vector(1, 2, 3, 1), Vector(f)));
}

// Results that are new vectors get w = 1; in-place operations keep the operand's w.
TEST(Vector, WOfResults)
{
    const Vector p(1, 2, 3, 7);
    const Vector q(4, 5, 6, 8);
    struct Case
    {
        const char* name;
        Vector result;
        Vector expected;
    };
    Vector plusAssign = p;
    plusAssign += q;
    Vector minusAssign = p;
    minusAssign -= q;
    Vector timesAssign = p;
    timesAssign *= 2.0f;
    Vector normalizedInPlace(3, 0, 4, 7);
    // The length comes from 3 and 4 alone. This call has to run before the table below copies the
    // vector.
    EXPECT_FLOAT_EQ(5.0f, normalizedInPlace.normalize());
    // interpolate with 2 goes past q, 1 + 2 · 3 = 7, so its factor is not clamped.
    const Case cases[] = {
        {"+", p + q, Vector(5, 7, 9, 1)},
        {"-", p - q, Vector(-3, -3, -3, 1)},
        {"cross", p.cross(q), Vector(-3, 6, -3, 1)},
        {"*", p * 2.0f, Vector(2, 4, 6, 1)},
        {"unary -", -p, Vector(-1, -2, -3, 1)},
        {"normalized", Vector(3, 0, 4, 7).normalized(), Vector(0.6f, 0, 0.8f, 1)},
        {"interpolate", p.interpolate(q, 2.0f), Vector(7, 8, 9, 1)},
        {"+=", plusAssign, Vector(5, 7, 9, 7)},
        {"-=", minusAssign, Vector(-3, -3, -3, 7)},
        {"*=", timesAssign, Vector(2, 4, 6, 7)},
        {"normalize", normalizedInPlace, Vector(0.6f, 0, 0.8f, 7)},
        {"unary +", +p, p},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(c.expected, c.result)) << c.name;
}

TEST(Vector, ScalarOperations)
{
    const Vector p(1, 2, 3, 0);
    EXPECT_FLOAT_EQ(14.0f, p.lengthsq());
    EXPECT_FLOAT_EQ(std::sqrt(14.0f), p.length());
    EXPECT_FLOAT_EQ(32.0f, p.dot(Vector(4, 5, 6)));
    EXPECT_FLOAT_EQ(1.0f, Vector::AXIS_X.spat(Vector::AXIS_Y, Vector::AXIS_Z));
    EXPECT_TRUE(Vector(0, 0, 0, 5).isZero());
    // The zero test is exact. 1e-30 squared underflows to 0 in a float, so a test on lengthsq
    // would take this vector for zero.
    EXPECT_FALSE(Vector(0, 0, 1e-30f).isZero());
    Vector v(4, 5, 6, 3);
    // Unlike the in-place operators, makeZero resets w to 1.
    v.makeZero();
    EXPECT_TRUE(near(Vector(0, 0, 0, 1), v));
}

TEST(Vector, AngleIsClampedForNearlyParallelVectors)
{
    EXPECT_FLOAT_EQ(quarn::math::testing::PI / 2, Vector::AXIS_X.angle(Vector::AXIS_Y));
    EXPECT_FLOAT_EQ(quarn::math::testing::PI, Vector::AXIS_X.angle(Vector(-2, 0, 0)));
    // Rounding pushes this cosine above 1; the clamp makes the angle 0, not NaN.
    const Vector a(0.1f, 0.37f + 0.01f, 0.11f);
    const Vector b = a * 5.0f;
    // Stops the test unless rounding really takes the cosine above 1; otherwise the clamp would go
    // unexercised and the angle check would prove nothing.
    ASSERT_GT(a.dot(b) / (a.length() * b.length()), 1.0f);
    EXPECT_EQ(0.0f, a.angle(b));
}

} // namespace
