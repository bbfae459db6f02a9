#include <gtest/gtest.h>

#include <climits>

#include "quarn/ai/random.h"

using quarn::ai::random;

TEST(AiRandom, SequenceFromZeroState)
{
    std::uint64_t state = 0;
    EXPECT_EQ(random(state, 0, 26), 22);
    EXPECT_EQ(state, 51349u);
    EXPECT_EQ(random(state, 0, 26), 5);
    EXPECT_EQ(random(state, 0, 26), 15);
    EXPECT_EQ(random(state, 0, 26), 12);
}

TEST(AiRandom, RangeEdges)
{
    std::uint64_t state = 0;
    EXPECT_EQ(random(state, 3, 1), 51349);
    state = 0;
    EXPECT_EQ(random(state, 7, 7), 7);

    // The full int range and ranges wider than INT_MAX stay inside their
    // bounds: the width is computed without overflow.
    struct Case
    {
        int min, max;
    } cases[] = {{INT_MIN, INT_MAX}, {-2000000000, 2000000000}, {INT_MIN, 0}, {-5, 5}};
    for (const Case& c : cases) {
        std::uint64_t s = 12345;
        for (int i = 0; i < 200; ++i) {
            const int value = random(s, c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
        }
    }
    // Negative draws are folded into the range, not answered below min.
    state = 0;
    bool sawNegativeRaw = false;
    for (int i = 0; i < 50; ++i) {
        std::uint64_t copy = state;
        sawNegativeRaw |= random(copy, 1, 0) < 0;
        const int value = random(state, 10, 12);
        ASSERT_GE(value, 10);
        ASSERT_LE(value, 12);
    }
    EXPECT_TRUE(sawNegativeRaw);
}
