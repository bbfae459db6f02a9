/*
 * Checks how an OrientedBox is built, tested for overlap and written as text. The box is centred
 * on its transform's translation and reaches its half lengths along the transform's axes. box()
 * sets both fields directly, so the overlap cases can state a pose without going through the
 * corner constructor.
 */
#include "quarn/math/orientedbox.h"

#include <sstream>

#include "tests/quarn/math/mathtesting.h"

using quarn::math::Matrix;
using quarn::math::OrientedBox;
using quarn::math::Vector;
using quarn::math::testing::near;
using quarn::math::testing::PI;

namespace {

OrientedBox box(const Vector& halfLengths, const Matrix& transform)
{
    OrientedBox b;
    b.transform = transform;
    b.halfLengths = halfLengths;
    return b;
}

TEST(OrientedBox, FromCornersAndTransform)
{
    const Matrix rotate = Matrix::translationMatrix(10, 0, 0) * Matrix::rotationMatrixZ(PI / 2);
    // The corners give the centre (2, 1, 1) and half lengths of the same values. The transform's
    // translation becomes the box's centre, so it differs from the one passed in.
    const OrientedBox b(Vector(0, 0, 0), Vector(4, 2, 2), rotate);
    EXPECT_TRUE(near(Vector(2, 1, 1), b.halfLengths));
    // The local centre (2, 1, 1) turned clockwise about z and moved by 10 in x.
    EXPECT_TRUE(near(Vector(11, -2, 1, 1), b.transform.translationVector()));
    EXPECT_TRUE(near(rotate.rightVector(), b.transform.rightVector()));
}

// Each case fails on a different kind of axis, or on none.
TEST(OrientedBox, SeparatingAxes)
{
    const Vector unit(1, 1, 1);
    // Turned by 45°, a unit box reaches √2 instead of 1 along x and y. The overlapping case relies
    // on it: 2.3 is less than 1 + 1.414.
    const Matrix turned = Matrix::rotationMatrixZ(PI / 4);
    struct Case
    {
        const char* name;
        OrientedBox a;
        OrientedBox b;
        bool intersects;
    };
    // Unit boxes have bounding spheres of radius √3, so at distance 4 these are apart already,
    // while 2.1 needs an axis test. In the cross-product case the centres are 0.354 apart along
    // (0, 1, -1) and each bar reaches 0.141 that way, which leaves a gap. Bar b is also turned
    // about its own length, or one of its face normals would already separate the two.
    const Case cases[] = {
        {"identical", box(unit, Matrix::IDENTITY), box(unit, Matrix::IDENTITY), true},
        {"bounding spheres apart", box(unit, Matrix::IDENTITY), box(unit, Matrix::translationMatrix(4, 0, 0)),
         false},
        {"axis of a separates", box(unit, Matrix::IDENTITY), box(unit, Matrix::translationMatrix(2.1f, 0, 0)),
         false},
        {"touching faces", box(unit, Matrix::IDENTITY), box(unit, Matrix::translationMatrix(2, 0, 0)), true},
        {"axis of b separates", box(unit, Matrix::IDENTITY),
         box(Vector(2, 0.1f, 1), Matrix::translationMatrix(1.6f, 1.6f, 0) * turned), false},
        {"rotated and overlapping", box(unit, Matrix::IDENTITY),
         box(unit, Matrix::translationMatrix(2.3f, 0, 0) * turned), true},
        {"cross-product axis separates",
         box(Vector(2, 0.1f, 0.1f), Matrix::IDENTITY),
         box(Vector(0.1f, 0.1f, 2), Matrix::translationMatrix(0, 0.25f, -0.25f) * Matrix::rotationMatrixX(PI / 4) *
                                        Matrix::rotationMatrixZ(PI / 4)),
         false},
        {"crossing bars", box(Vector(2, 0.1f, 0.1f), Matrix::IDENTITY),
         box(Vector(0.1f, 0.1f, 2), Matrix::rotationMatrixX(PI / 4)), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.intersects, OrientedBox::intersects(c.a, c.b)) << c.name;
        // The order of the boxes must not matter, although the axes of a and b change roles.
        EXPECT_EQ(c.intersects, OrientedBox::intersects(c.b, c.a)) << c.name;
    }
}

TEST(OrientedBox, TextFormLeavesTranslationOut)
{
    const OrientedBox b = box(Vector(1, 2, 3), Matrix::translationMatrix(7, 8, 9) * Matrix::scaleMatrix(2, 3, 4));
    std::ostringstream out;
    out << b;
    // Twelve numbers are the three axis columns, each with its fourth element; the half lengths
    // follow without w.
    EXPECT_EQ("2 0 0 0 0 3 0 0 0 0 4 0 1, 2, 3", out.str());

    std::istringstream in(out.str());
    OrientedBox read;
    // Reading leaves the translation and halfLengths.w as they were, so the values set here must
    // survive. A box read back needs its position from elsewhere.
    read.transform(0, 3) = 5;
    read.halfLengths.w = 6;
    in >> read;
    EXPECT_TRUE(near(Vector(5, 0, 0, 1), read.transform.translationVector()));
    EXPECT_TRUE(near(Vector(1, 2, 3, 6), read.halfLengths));
    EXPECT_TRUE(near(Vector(0, 3, 0, 0), read.transform.upVector()));
}

} // namespace
