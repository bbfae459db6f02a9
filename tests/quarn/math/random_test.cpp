/*
 * Pins a linear congruential generator to exact states and checks that equal seeds repeat and
 * outputs stay between 0 and 1.
 */
#include "quarn/math/random.h"

#include <gtest/gtest.h>

using quarn::math::Random;

namespace {

TEST(Random, FirstValuesForSeed)
{
    constexpr double MAX = 18446744073709551615.0;
    Random zero(0);
    EXPECT_EQ(51349.0 / MAX, zero.next());
    EXPECT_EQ(51349u, zero.getState());

    struct Step
    {
        std::uint64_t state;
        double value;
    };
    // Each state is the last one times 4561 plus 51349: 12345 · 4561 + 51349 = 56356894. The value
    // is the new state over MAX.
    const Step steps[] = {
        {56356894u, 3.0551133454667645e-12},
        {257043844883u, 1.393437475230878e-08},
        {1172376976562712u, 6.355468324806398e-05},
        {5347211390102580781u, 0.28987291029442264},
    };
    Random seeded(12345);
    for (const Step& step : steps) {
        EXPECT_DOUBLE_EQ(step.value, seeded.next());
        EXPECT_EQ(step.state, seeded.getState());
    }
}

TEST(Random, WrapsModulo64BitsAndStaysInUnitRange)
{
    Random top(UINT64_MAX);
    top.next();
    // UINT64_MAX acts as −1, so one step gives −4561 + 51349.
    EXPECT_EQ(51349u - 4561u, top.getState());

    Random a(777);
    Random b(777);
    for (int i = 0; i < 1000; ++i) {
        const double value = a.next();
        EXPECT_EQ(value, b.next());
        EXPECT_GE(value, 0.0);
        // 1.0 itself is allowed, because the highest states round up to 2^64 as doubles.
        EXPECT_LE(value, 1.0);
    }
}

} // namespace
