/*
 * Checks quaternion arithmetic, rotation, conversion, interpolation and text form against
 * hand-worked values. Components come in the order x, y, z, w, and the constructor from axis and
 * angle takes axes of other than unit length. The rotation tests tie rotate, matrix and Matrix's
 * own builders to one direction of turning and one order of combination, so a sign changed in one
 * of them shows up against the others. A quaternion and its negation give the same rotation, so
 * sign is checked separately where it matters.
 */
#include "quarn/math/quaternion.h"

#include <cmath>
#include <sstream>

#include "quarn/math/matrix.h"
#include "tests/quarn/math/mathtesting.h"

using quarn::math::Matrix;
using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::math::testing::near;
using quarn::math::testing::PI;

namespace {

TEST(Quaternion, HamiltonProduct)
{
    const Quaternion i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0);
    EXPECT_TRUE(near(k, i * j));
    EXPECT_TRUE(near(-k, j * i));
    EXPECT_TRUE(near(i, j * k));
    EXPECT_TRUE(near(Quaternion(0, 0, 0, -1), i * i));
    Quaternion p(1, 2, 3, 4);
    // Fixes operand order and signs: w = 4·8 − (1·5 + 2·6 + 3·7) = −6 and x = 4·5 + 1·8 + 2·7 −
    // 3·6 = 24. With the operands swapped x would be 32.
    p *= Quaternion(5, 6, 7, 8);
    EXPECT_TRUE(near(Quaternion(24, 48, 48, -6), p));
}

// A positive angle turns clockwise seen from the axis tip, for quaternions
// and the matrix builders alike.
TEST(Quaternion, RotationDirectionMatchesMatrixBuilders)
{
    struct Case
    {
        Vector axis;
        float angle;
        Matrix matrix;
        Vector input;
        Vector expected;
    };
    // The axis of length 3 must turn exactly as the unit z axis does, and the negative angle must
    // turn the other way.
    const Case cases[] = {
        {Vector::AXIS_X, PI / 2, Matrix::rotationMatrixX(PI / 2), Vector(0, 1, 0), Vector(0, 0, -1)},
        {Vector::AXIS_Y, PI / 2, Matrix::rotationMatrixY(PI / 2), Vector(0, 0, 1), Vector(-1, 0, 0)},
        {Vector::AXIS_Z, PI / 2, Matrix::rotationMatrixZ(PI / 2), Vector(1, 0, 0), Vector(0, -1, 0)},
        {Vector(0, 0, 3), PI / 2, Matrix::rotationMatrixZ(PI / 2), Vector(1, 0, 0), Vector(0, -1, 0)},
        {Vector::AXIS_Z, -PI / 2, Matrix::rotationMatrixZ(-PI / 2), Vector(1, 0, 0), Vector(0, 1, 0)},
    };
    for (const Case& c : cases) {
        const Quaternion q(c.axis, c.angle);
        EXPECT_TRUE(near(c.expected, q.rotate(c.input))) << c.axis << " " << c.angle;
        EXPECT_TRUE(near(c.expected, c.matrix.multiply333(c.input))) << c.axis << " " << c.angle;
        EXPECT_TRUE(near(c.matrix, q.matrix())) << c.axis << " " << c.angle;
    }
}

TEST(Quaternion, MatrixOfProductIsReversedMatrixProduct)
{
    // The axes differ, so the two rotations do not commute and a swapped order would fail.
    const Quaternion p(Vector(1, 2, 3), 0.7f);
    const Quaternion q(Vector(-2, 1, 0.5f), 1.9f);
    EXPECT_TRUE(near(q.matrix().multiply(p.matrix()), (p * q).matrix()));
}

TEST(Quaternion, EulerAnglesMatchMatrixProduct)
{
    // Unequal angles of mixed sign, since equal or zero ones could hide a wrong order of the three
    // turns.
    const float x = 0.3f, y = -1.1f, z = 2.0f;
    const Matrix expected =
        Matrix::rotationMatrixZ(z).multiply(Matrix::rotationMatrixY(y)).multiply(Matrix::rotationMatrixX(x));
    EXPECT_TRUE(near(expected, Quaternion::fromEulerAngles(x, y, z).matrix()));
    EXPECT_TRUE(near(expected, Matrix::rotationMatrixXYZ(Vector(x, y, z))));
}

TEST(Quaternion, FromRotationMatrixInvertsMatrix)
{
    // Small w exercises the branch for traces below 1, one per largest
    // diagonal element; there the sign follows that element's component.
    const Quaternion cases[] = {
        Quaternion(Vector(1, 2, 3), 0.5f), Quaternion(Vector(0, 1, 0), 2.0f),
        Quaternion(1, 0, 0, 0),           Quaternion(0, 1, 0, 0),
        Quaternion(0, 0, 1, 0),           Quaternion(Vector(1, -1, 0.2f), 3.0f),
        Quaternion(Vector(-1, 0, 0), 3.0f),
    };
    for (const Quaternion& q : cases) {
        const Quaternion back = Quaternion::quaternionFromRotationMatrix(q.matrix());
        EXPECT_TRUE(near(q.matrix(), back.matrix())) << q;
        // w is cos(angle / 2). The angle 2.0 gives about 0.54, so the sign must come back too; 3.0
        // gives about 0.07, where either sign passes.
        EXPECT_TRUE(q.w >= 0.5f ? near(q, back) : near(q, back) || near(-q, back)) << q;
    }
    // The input is (−sin 1.5, 0, 0, cos 1.5). Its dominant component x comes back positive, so the
    // whole quaternion is negated, w included.
    EXPECT_TRUE(near(Quaternion(std::sin(1.5f), 0, 0, -std::cos(1.5f)),
                     Quaternion::quaternionFromRotationMatrix(Quaternion(Vector(-1, 0, 0), 3.0f).matrix())));
}

TEST(Quaternion, FromVectorsTurnsFirstIntoSecond)
{
    const Vector a = Vector(1, 2, 0).normalized();
    const Vector b = Vector(0, 1, 3).normalized();
    EXPECT_TRUE(near(b, Quaternion::quaternionFromVectors(a, b).rotate(a)));
}

TEST(Quaternion, LookAtOrientsCameraTowardsTarget)
{
    const Vector position(1, 2, 3);
    const Vector target(4, 6, 3);
    const Quaternion q = Quaternion::lookAtQuaternion(position, target, Vector::AXIS_Y);
    // Cameras look down their negative z axis.
    EXPECT_TRUE(near((target - position).normalized(), q.rotate(Vector(0, 0, -1))));
    // A camera on the positive z axis that looks at the origin already faces along −z with y up,
    // so no turn is needed.
    EXPECT_TRUE(near(Quaternion::IDENTITY,
                     Quaternion::lookAtQuaternion(Vector(0, 0, 5), Vector::ZERO, Vector::AXIS_Y)));
}

TEST(Quaternion, DegenerateInputs)
{
    // An axis too short to normalise gives the identity, and the angle is dropped.
    EXPECT_TRUE(near(Quaternion::IDENTITY, Quaternion(Vector(1e-6f, 0, 0), 1.3f)));

    Quaternion q(0, 0, 0, 2);
    EXPECT_FLOAT_EQ(2.0f, q.normalize());
    EXPECT_TRUE(near(Quaternion::IDENTITY, q));

    // The identity has no axis of its own; x with angle 0 is the fixed answer where dividing by
    // the sine of half the angle would be 0 / 0.
    EXPECT_TRUE(near(Vector(1, 0, 0, 1), Quaternion::IDENTITY.axis()));
    EXPECT_FLOAT_EQ(0.0f, Quaternion::IDENTITY.angle());

    const Quaternion inverse = Quaternion(0, 0, 0, 0).inverse();
    // The zero quaternion yields its conjugate, not NaN. −0 compares equal to 0, so signbit is
    // needed to see the negation.
    EXPECT_TRUE(std::signbit(inverse.x) && std::signbit(inverse.y) && std::signbit(inverse.z));
    EXPECT_EQ(0.0f, inverse.w);

    // The raw sum is 4, and 4 / (4 · 4) = 0.25: the divisor is the product of the squared lengths.
    // Plain lengths would give 1.
    EXPECT_FLOAT_EQ(0.25f, Quaternion(0, 0, 0, 2).dot(Quaternion(0, 0, 0, 2)));
}

TEST(Quaternion, AngleAxisRoundTrip)
{
    const Quaternion q(Vector(0, 0, 2), 1.2f);
    EXPECT_FLOAT_EQ(1.2f, q.angle());
    EXPECT_TRUE(near(Vector(0, 0, 1), q.axis()));
    EXPECT_TRUE(near(Quaternion::IDENTITY, q * q.inverse()));
    EXPECT_TRUE(near(Quaternion(-q.x, -q.y, -q.z, q.w), q.conjugate()));
}

// The last argument of slerp counts extra spins. For equal ends the sine between them is 0 and
// cannot divide, so the weights are 1 − t and t; they sum to 1 even outside 0 to 1, such as 2 and
// −1 for t = −1.
TEST(Quaternion, Slerp)
{
    const Quaternion p = Quaternion::IDENTITY;
    const Quaternion q(Vector::AXIS_Z, PI / 2);
    EXPECT_TRUE(near(p, p.slerp(q, 0.0f, 0.0f)));
    EXPECT_TRUE(near(q, p.slerp(q, 1.0f, 0.0f)));
    EXPECT_TRUE(near(Quaternion(Vector::AXIS_Z, PI / 4), p.slerp(q, 0.5f, 0.0f)));
    // One extra turn: still ends on q, and passes through the opposite sign halfway.
    EXPECT_TRUE(near(q, p.slerp(q, 1.0f, 1.0f), 1e-5f));
    EXPECT_TRUE(near(-Quaternion(Vector::AXIS_Z, PI / 4), p.slerp(q, 0.5f, 1.0f)));
    // Equal ends take the linear branch whatever t and spin.
    for (float t : {-1.0f, 0.3f, 2.0f})
        EXPECT_TRUE(near(q, q.slerp(q, t, 3.0f))) << t;
}

TEST(Quaternion, ExponentAndLogDifferenceUseSquaredNorm)
{
    EXPECT_TRUE(near(Quaternion::IDENTITY, Quaternion(0, 0, 0, 0).exponent()));
    // The angle is the squared length, 0.25 for a vector part of 0.5, and not the length itself.
    const float s = std::sin(0.25f) / 0.25f;
    EXPECT_TRUE(near(Quaternion(0.5f * s, 0, 0, std::cos(0.25f)), Quaternion(0.5f, 0, 0, 0).exponent()));

    EXPECT_TRUE(near(Quaternion(0, 0, 0, 0), Quaternion::logDifference(Quaternion::IDENTITY, Quaternion::IDENTITY)));
    const Quaternion b(Vector::AXIS_Z, 1.0f);
    // The angle is atan(n / w) with n = 1, the squared length of b, and w = cos 0.5. When w is 0
    // the angle becomes π/2.
    const float phi = std::atan(1.0f / std::cos(0.5f));
    EXPECT_TRUE(near(Quaternion(0, 0, std::sin(0.5f) * phi, 0), Quaternion::logDifference(Quaternion::IDENTITY, b)));
    // Orthogonal quaternions take the quarter turn.
    EXPECT_TRUE(near(Quaternion(PI / 2, 0, 0, 0),
                     Quaternion::logDifference(Quaternion::IDENTITY, Quaternion(1, 0, 0, 0))));
}

TEST(Quaternion, ComponentwiseOperators)
{
    Quaternion p(1, 2, 3, 4);
    const Quaternion q(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(near(Quaternion(1.5f, 2.5f, 3.5f, 4.5f), p + q));
    EXPECT_TRUE(near(Quaternion(0.5f, 1.5f, 2.5f, 3.5f), p - q));
    p += q;
    p -= Quaternion(1, 1, 1, 1);
    EXPECT_TRUE(near(Quaternion(0.5f, 1.5f, 2.5f, 3.5f), p));
    // norm is the squared length 1 + 4 + 9 + 16, while dotUnit is the plain sum 1 + 2 + 3 + 1 with
    // no division, unlike dot.
    EXPECT_FLOAT_EQ(30.0f, Quaternion(1, 2, 3, 4).norm());
    EXPECT_FLOAT_EQ(7.0f, Quaternion(1, 2, 3, 4).dotUnit(Quaternion(1, 1, 1, 0.25f)));
}

TEST(Quaternion, TextForm)
{
    std::ostringstream out;
    out << Quaternion(1, 2.5f, -3, 0.5f);
    EXPECT_EQ("1, 2.5, -3, 0.5", out.str());
    // Extraction has to accept the commas that insertion writes between components.
    std::istringstream in(out.str());
    Quaternion q;
    in >> q;
    EXPECT_TRUE(near(Quaternion(1, 2.5f, -3, 0.5f), q));
}

} // namespace
