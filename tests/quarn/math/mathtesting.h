/*
 * Comparison helpers shared by the math tests: near() allows a tolerance per component, same()
 * allows none. They return an AssertionResult, so EXPECT_TRUE prints the values or the index that
 * differed.
 */
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "quarn/math/matrix.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"

namespace quarn::math::testing {

inline constexpr float PI = 3.14159265f;

// A difference equal to the tolerance passes. The negated <= makes a NaN fail, which a plain >
// would let through. A Vector given three numbers has w = 1, and that has to match too.
inline ::testing::AssertionResult near(const Vector& expected, const Vector& actual, float tolerance = 1e-5f)
{
    const float e[4] = {expected.x, expected.y, expected.z, expected.w};
    const float a[4] = {actual.x, actual.y, actual.z, actual.w};
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(e[i] - a[i]) <= tolerance))
            return ::testing::AssertionFailure() << "expected (" << expected << ", " << expected.w << ") got ("
                                                 << actual << ", " << actual.w << ")";
    return ::testing::AssertionSuccess();
}

// Compares components, not rotations: q and -q turn alike but count as different here.
inline ::testing::AssertionResult near(const Quaternion& expected, const Quaternion& actual,
                                       float tolerance = 1e-5f)
{
    const float e[4] = {expected.x, expected.y, expected.z, expected.w};
    const float a[4] = {actual.x, actual.y, actual.z, actual.w};
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(e[i] - a[i]) <= tolerance))
            return ::testing::AssertionFailure() << "expected (" << expected << ") got (" << actual << ")";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult near(const Matrix& expected, const Matrix& actual, float tolerance = 1e-5f)
{
    // The index reported is the storage index, column by column: element 4 is row 0, column 1.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(expected.elements[i] - actual.elements[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << " differs; expected\n"
                                                 << expected << "got\n"
                                                 << actual;
    return ::testing::AssertionSuccess();
}

// Exact comparison, for results that involve no rounding or must repeat the same arithmetic. By
// the rules of float comparison 0 equals -0, and a NaN differs even from itself.
inline ::testing::AssertionResult same(const Matrix& expected, const Matrix& actual)
{
    for (int i = 0; i < 16; ++i)
        if (expected.elements[i] != actual.elements[i])
            return ::testing::AssertionFailure() << "element " << i << " differs";
    return ::testing::AssertionSuccess();
}

} // namespace quarn::math::testing
