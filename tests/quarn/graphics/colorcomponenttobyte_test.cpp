/*
 * Checks the conversion of a float colour component to a byte, which scales by 256, drops the
 * fraction and keeps the result between 0 and 255.
 */
#include "quarn/graphics/colorcomponenttobyte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quarn::graphics {
namespace {

TEST(ColorComponentToByte, ClampsAndScalesBy256)
{
    struct Case { float value; int byte; };
    // 0.998 * 256 is about 255.5 and gives 255; 1.0 would give 256 and is held at 255.
    const Case cases[] = {
        {-1.0f, 0}, {0.0f, 0}, {-0.0f, 0}, {1.0f, 255}, {2.5f, 255},
        {0.5f, 128}, {0.25f, 64}, {1.0f / 256.0f, 1}, {0.999f, 255}, {0.998f, 255},
        {0.75f, 192}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorComponentToByte(c.value), c.byte) << c.value;
}

TEST(ColorComponentToByte, MatchesFloorOfScaledValueInsideTheRange)
{
    for (int i = 1; i < 1000; ++i) {
        const float x = static_cast<float>(i) / 1000.0f;
        // Adding 1 rounds x to the coarser float spacing between 1 and 2, and subtracting it keeps
        // that rounding.
        const int expected = static_cast<int>(std::floor((x + 1.0f - 1.0f) * 256.0f));
        EXPECT_EQ(colorComponentToByte(x), expected) << x;
    }
}

} // namespace
} // namespace quarn::graphics
