/*
 * Fixes the conventions of Matrix: element order, product order, the two kinds of product,
 * inverses, projection and view matrices, and the text form. Small matrices with known results
 * serve as input, and vectors are sent through a product to show which factor acts first. The
 * difference that matters most to callers is between multiply(), the full 4×4 product, and
 * operator *, which treats both factors as affine. Exact results are compared with same(), rounded
 * ones with near().
 */
#include "quarn/math/matrix.h"

#include <sstream>

#include "tests/quarn/math/mathtesting.h"

using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::math::testing::near;
using quarn::math::testing::PI;
using quarn::math::testing::same;

namespace {

// The fourth row (0, 0, -1, 0) is not that of an affine matrix, which lets the tests below tell
// full operations from affine ones. Its determinant is 1 × 2 × (-3 × 0 - -4 × -1) = -8.
const Matrix PROJECTION(1, 0, 0, 0, 0, 2, 0, 0, 0, 0, -3, -4, 0, 0, -1, 0);

TEST(Matrix, ElementListsAreRowsStorageIsColumns)
{
    // Arguments are written row by row but stored column by column: the 2 in row 0, column 1 lands
    // in elements[4], and the 5 in row 1, column 0 in elements[1].
    const Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(2.0f, m.elements[4]);
    EXPECT_EQ(5.0f, m.elements[1]);
    EXPECT_EQ(2.0f, m(0, 1));
    EXPECT_TRUE(near(Vector(4, 8, 12, 16), m.translationVector()));
    EXPECT_EQ(m.elements + 12, m.translation());

    // Twelve values leave out the fourth row, which becomes 0 0 0 1.
    const Matrix affine(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_TRUE(near(Vector(0, 0, 0, 1), Vector(affine(3, 0), affine(3, 1), affine(3, 2), affine(3, 3))));

    // Built from columns, the matrix drops the w of its vectors: the nines vanish and the fourth
    // row is again 0 0 0 1.
    const Matrix columns(Vector(1, 2, 3, 9), Vector(4, 5, 6, 9), Vector(7, 8, 9, 9), Vector(10, 11, 12, 9));
    EXPECT_TRUE(same(Matrix(1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12), columns));
    EXPECT_TRUE(near(Vector(4, 5, 6, 0), columns.upVector()));

    // A raw array is taken in storage order, unlike the list of sixteen arguments, so its fifth
    // value becomes row 0, column 1.
    const float raw[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(5.0f, Matrix(raw)(0, 1));
}

// M × N applies N first, for the full and the affine product alike.
TEST(Matrix, ProductOrder)
{
    const Matrix translate = Matrix::translationMatrix(1, 0, 0);
    const Matrix rotate = Matrix::rotationMatrixZ(PI / 2);
    const Vector x(1, 0, 0);
    struct Case
    {
        const char* name;
        Matrix product;
        Vector expected;
    };
    // The rotation by PI / 2 turns x to -y. Rotating first gives (0, -1, 0) and then (1, -1, 0);
    // moving first gives (2, 0, 0) and then (0, -2, 0).
    const Case cases[] = {
        {"T.multiply(R)", translate.multiply(rotate), Vector(1, -1, 0)},
        {"R.multiply(T)", rotate.multiply(translate), Vector(0, -2, 0)},
        {"T * R", translate * rotate, Vector(1, -1, 0)},
        {"R * T", rotate * translate, Vector(0, -2, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(c.expected, c.product.multiply3(x))) << c.name;
        EXPECT_TRUE(near(c.expected, c.product.multiply44(x))) << c.name;
    }
    Matrix accumulated = translate;
    // The new factor goes on the right, so it is applied before what has been accumulated.
    accumulated *= rotate;
    EXPECT_TRUE(same(translate * rotate, accumulated));
}

TEST(Matrix, FullProductIsTextbookProduct)
{
    const Matrix a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Matrix b(2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 0, 0, 2, 0, 1);
    // Row 0 of a times the columns of b.
    const Matrix product = a.multiply(b);
    EXPECT_EQ(1 * 2 + 2 * 0 + 3 * 1 + 4 * 0, product(0, 0));
    EXPECT_EQ(1 * 0 + 2 * 1 + 3 * 0 + 4 * 2, product(0, 1));
    EXPECT_EQ(13 * 0 + 14 * 3 + 15 * 0 + 16 * 1, product(3, 3));
    // A w of 0.5 brings the fourth column in with a weight of its own: b takes v to (5, -0.5, 1,
    // -3.5), and a takes that to (-7, 1, 9, 17).
    const Vector v(1, -2, 3, 0.5f);
    EXPECT_TRUE(near(a.multiply44(b.multiply44(v)), product.multiply44(v), 1e-4f));
}

TEST(Matrix, AffineProductIgnoresFourthRows)
{
    const Matrix view = Matrix::translationMatrix(0, 0, -5);
    // The affine product sets the fourth row to 0 0 0 1, which loses the -1 that makes w from z. A
    // projection must therefore be combined with multiply().
    const Matrix affine = PROJECTION * view;
    EXPECT_TRUE(near(Vector(0, 0, 0, 1), Vector(affine(3, 0), affine(3, 1), affine(3, 2), affine(3, 3))));
    EXPECT_FALSE(same(PROJECTION.multiply(view), affine));
    EXPECT_FLOAT_EQ(-1.0f, PROJECTION.multiply(view)(3, 2));
}

TEST(Matrix, VectorProducts)
{
    const Vector p(1, 2, -3);
    // multiply3 ignores the fourth row: no perspective division.
    EXPECT_TRUE(near(Vector(1, 4, 5, 1), PROJECTION.multiply3(p)));
    // z is -3 × -3 - 4 = 5 and w is 3; the full product returns w as it is, without dividing by
    // it.
    EXPECT_TRUE(near(Vector(1, 4, 5, 3), PROJECTION.multiply44(p)));
    const Matrix moved = Matrix::translationMatrix(5, 6, 7) * Matrix::scaleMatrix(2, 2, 2);
    // multiply333 uses the 3×3 part alone, as suits directions; multiply3 adds the translation (5,
    // 6, 7) on top.
    EXPECT_TRUE(near(Vector(2, 4, -6), moved.multiply333(p)));
    EXPECT_TRUE(near(Vector(7, 10, 1), moved.multiply3(p)));
}

TEST(Matrix, KnownInverses)
{
    struct Case
    {
        const char* name;
        Matrix m;
        Matrix inverse;
        float determinant;
    };
    // In the first case the inverse translation is each offset negated and divided by its scale:
    // -1/2, -2/4 and -3/8. The projection case needs the true fourth row, so an affine shortcut
    // would fail it.
    const Case cases[] = {
        {"scale and translation", Matrix(2, 0, 0, 1, 0, 4, 0, 2, 0, 0, 8, 3),
         Matrix(0.5f, 0, 0, -0.5f, 0, 0.25f, 0, -0.5f, 0, 0, 0.125f, -0.375f), 64.0f},
        {"full", Matrix(1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2),
         Matrix(-2, 1, 0, 0, 1.5f, -0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f), -4.0f},
        {"projection", PROJECTION, Matrix(1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0, -1, 0, 0, -0.25f, 0.75f), -8.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.determinant, c.m.determinant()) << c.name;
        EXPECT_TRUE(near(c.inverse, c.m.inverse())) << c.name;
        Matrix inverted = c.m;
        inverted.invert();
        EXPECT_TRUE(near(c.inverse, inverted)) << c.name;
        // The full product is needed here, because operator * would write a correct fourth row
        // over a wrong one.
        EXPECT_TRUE(near(Matrix::IDENTITY, c.m.multiply(inverted))) << c.name;
    }
    // With no zero among its elements, an error in any cofactor shows in the product.
    const Matrix general(3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3);
    EXPECT_TRUE(near(Matrix::IDENTITY, general.multiply(general.inverse()), 1e-5f));
}

TEST(Matrix, SingularMatricesStayUnchanged)
{
    // Row 1 is twice row 0. The inverse of a singular matrix is the matrix itself, so the result
    // alone does not tell a caller that there was none.
    const Matrix singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 5, 5, 5);
    EXPECT_EQ(0.0f, singular.determinant());
    EXPECT_TRUE(same(singular, singular.inverse()));
    Matrix m = singular;
    m.invert();
    EXPECT_TRUE(same(singular, m));
    EXPECT_TRUE(same(Matrix::ZERO, Matrix::ZERO.inverse()));

    // A singular 3×3 part: invert4x3 only resets the fourth row, invert3x3
    // also drops the translation.
    const Matrix flat(1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 0, 7, 1, 2, 3, 4);
    Matrix affine = flat;
    affine.invert4x3();
    EXPECT_TRUE(same(Matrix(1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 0, 7), affine));
    Matrix linear = flat;
    linear.invert3x3();
    EXPECT_TRUE(same(Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0), linear));
}

TEST(Matrix, PartialInverses)
{
    const Matrix rotation = Matrix::rotationMatrixXYZ(Vector(0.3f, 0.2f, -0.9f));
    Matrix m = Matrix::translationMatrix(5, 6, 7) * rotation;
    m(3, 0) = 9; // not part of an affine matrix: invert4x3 ignores it
    Matrix affine = m;
    affine.invert4x3();
    EXPECT_TRUE(near((Matrix::translationMatrix(5, 6, 7) * rotation).inverse(), affine));
    Matrix linear = m;
    // For a pure rotation the inverse is the transpose, and invert3x3 drops the translation
    // instead of inverting it.
    linear.invert3x3();
    EXPECT_TRUE(near(rotation.transposed(), linear));
    EXPECT_TRUE(near(Vector(0, 0, 0, 1), linear.translationVector()));
    // orthonormalInverse takes the scale out of the axes first: the result is the inverse of the
    // rotation and translation, not of the scaled matrix passed in.
    EXPECT_TRUE(near((Matrix::translationMatrix(5, 6, 7) * rotation).inverse(),
                     Matrix::orthonormalInverse(Matrix::translationMatrix(5, 6, 7) * rotation *
                                                Matrix::scaleMatrix(2, 3, 4))));
}

TEST(Matrix, OrthogonalProjectionMapsNearAndFarToMinusOneAndOne)
{
    // The arguments are left, top, right, bottom, near, far. Near and far are distances along -z,
    // so near -1 and far 1 flip z, and exchanging them gives the identity.
    EXPECT_TRUE(same(Matrix::scaleMatrix(1, 1, -1), Matrix::orthogonalMatrix(-1, 1, 1, -1, -1, 1)));
    EXPECT_TRUE(same(Matrix::IDENTITY, Matrix::orthogonalMatrix(-1, 1, 1, -1, 1, -1)));
    struct Case
    {
        Vector point;
        Vector expected;
    };
    // left -4, top 3, right 6, bottom -1, near 2, far 10; the view looks down -z.
    const Matrix ortho = Matrix::orthogonalMatrix(-4, 3, 6, -1, 2, 10);
    // The third point is the middle of the volume: x = (-4 + 6) / 2, y = (-1 + 3) / 2 and z = -(2
    // + 10) / 2.
    const Case cases[] = {
        {Vector(-4, -1, -2), Vector(-1, -1, -1)},
        {Vector(6, 3, -10), Vector(1, 1, 1)},
        {Vector(1, 1, -6), Vector(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(c.expected, ortho.multiply44(c.point))) << c.point;
}

TEST(Matrix, LookAtLooksDownNegativeZ)
{
    const Vector eye(1, 2, 3);
    const Vector target(4, 2, 3);
    // The up vector's length of 5 must not scale the view: the target stays 3 away from the eye.
    const Matrix view = Matrix::lookAtMatrix(eye, target, Vector(0, 5, 0));
    EXPECT_TRUE(near(Vector(0, 0, 0), view.multiply3(eye)));
    EXPECT_TRUE(near(Vector(0, 0, -3), view.multiply3(target)));
    EXPECT_TRUE(near(Vector(0, 1, 0), view.multiply333(Vector::AXIS_Y)));
    EXPECT_TRUE(near(Vector(0, 0, 0, 1), Vector(view(3, 0), view(3, 1), view(3, 2), view(3, 3))));
}

TEST(Matrix, ElementwiseOperators)
{
    const Matrix a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_TRUE(same(a, (a + a) / 2.0f));
    EXPECT_TRUE(same(Matrix::ZERO, a - a));
    Matrix b = a;
    b += a;
    b /= 4.0f;
    EXPECT_EQ(8.0f, b(3, 3));
    EXPECT_TRUE(same(a, a.transposed().transposed()));
    EXPECT_EQ(a(1, 2), a.transposed()(2, 1));
    b.makeIdentity();
    EXPECT_TRUE(same(Matrix::IDENTITY, b));
}

TEST(Matrix, TextForm)
{
    std::ostringstream out;
    out << Matrix::IDENTITY;
    // Numbers have four decimals and are padded to ten characters, with a space between them.
    EXPECT_EQ("[     1.0000     0.0000     0.0000     0.0000 ]\n"
              "[     0.0000     1.0000     0.0000     0.0000 ]\n"
              "[     0.0000     0.0000     1.0000     0.0000 ]\n"
              "[     0.0000     0.0000     0.0000     1.0000 ]\n",
              out.str());

    std::ostringstream negative;
    // The matrix prints in fixed notation whatever the stream is set to and then restores the
    // stream's format, as the 1.5 after it shows. A number longer than ten characters widens its
    // row instead of being cut, here to 48 characters.
    negative << std::scientific << Matrix::translationMatrix(-12345.678f, 0.00004f, 2);
    negative << 1.5;
    EXPECT_EQ("[     1.0000     0.0000     0.0000 -12345.6777 ]", negative.str().substr(0, 48));
    EXPECT_EQ("1.500000e+00", negative.str().substr(negative.str().size() - 12));

    std::istringstream in("[ 1 0 0 5 ]\n[ 0 2 0 6 ]\n[ 0 0 3 7 ]\n[ 0 0 0 1 ]\n");
    Matrix read;
    in >> read;
    EXPECT_TRUE(same(Matrix(1, 0, 0, 5, 0, 2, 0, 6, 0, 0, 3, 7), read));

    // No value here has more than four decimals, so the text form loses nothing; finer values
    // would come back rounded.
    const Matrix m(1.25f, -2, 3.5f, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15.0625f, 16);
    std::stringstream roundTrip;
    roundTrip << m;
    Matrix back;
    roundTrip >> back;
    EXPECT_TRUE(near(m, back, 1e-4f));
}

} // namespace
