/*
 * Pins the size, field order and copyability of the math types at compile time, and the matrix
 * element order at run time, so that a change that would alter their bytes shows up here.
 */
#include <cstddef>
#include <type_traits>

#include <gtest/gtest.h>

#include "quarn/math/axisalignedbox.h"
#include "quarn/math/matrix.h"
#include "quarn/math/orientedbox.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"

namespace {

// Stored forms copy these values byte for byte, in field order.
template <class T>
constexpr bool isPlainValue = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>;

static_assert(sizeof(quarn::math::Vector) == 16 && isPlainValue<quarn::math::Vector>);
static_assert(sizeof(quarn::math::Quaternion) == 16 && isPlainValue<quarn::math::Quaternion>);
static_assert(sizeof(quarn::math::Matrix) == 64 && isPlainValue<quarn::math::Matrix>);
static_assert(sizeof(quarn::math::AxisAlignedBox) == 32 && isPlainValue<quarn::math::AxisAlignedBox>);
static_assert(sizeof(quarn::math::OrientedBox) == 80 && isPlainValue<quarn::math::OrientedBox>);

// With 4-byte floats w is the fourth; an AxisAlignedBox is two 16-byte Vectors, and an OrientedBox
// is a 64-byte Matrix followed by its half lengths.
static_assert(offsetof(quarn::math::Vector, w) == 12);
static_assert(offsetof(quarn::math::Quaternion, w) == 12);
static_assert(offsetof(quarn::math::AxisAlignedBox, maximum) == 16);
static_assert(offsetof(quarn::math::OrientedBox, halfLengths) == 64);

TEST(MathLayout, MatrixElementsAreColumnMajor)
{
    // An element's index is row + 4 × column, so the translation in column 3 starts at 12.
    const quarn::math::Matrix m = quarn::math::Matrix::translationMatrix(5, 6, 7);
    EXPECT_EQ(5.0f, m.elements[12]);
    EXPECT_EQ(7.0f, m.elements[14]);
}

} // namespace
