/*
 * Pins down the small value types of the graphics code: colours with their arithmetic and text
 * form, rectangles given by their edges, and viewports. The tests are independent of each other
 * and need no display. expectColor does the comparing wherever a colour is computed, while
 * EXPECT_EQ on whole colours tests their own equality operator.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/graphics/color.h"
#include "quarn/graphics/rectangle.h"
#include "quarn/graphics/viewport.h"

namespace quarn::graphics {
namespace {

// Compares with the tolerance of EXPECT_FLOAT_EQ, a few units in the last place, because sums such
// as 0.1 + 0.2 are not exact in float.
void expectColor(const Color& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

TEST(ColorTest, Constructors)
{
    expectColor(Color(), 0, 0, 0, 1);
    const float values[] = {0.1f, 0.2f, 0.3f, 0.4f};
    expectColor(Color(values), 0.1f, 0.2f, 0.3f, 0.4f);
    expectColor(Color(0.5f, 0.6f, 0.7f), 0.5f, 0.6f, 0.7f, 1);
    expectColor(Color(0.5f, 0.6f, 0.7f, 0.8f), 0.5f, 0.6f, 0.7f, 0.8f);
    // The given alpha replaces that of the named colour.
    expectColor(Color(Color::RED, 0.25f), 1, 0, 0, 0.25f);
    const Color copy(Color::CYAN);
    EXPECT_EQ(copy, Color::CYAN);
}

TEST(ColorTest, NamedColours)
{
    expectColor(Color::BLACK, 0, 0, 0, 1);
    expectColor(Color::WHITE, 1, 1, 1, 1);
    expectColor(Color::RED, 1, 0, 0, 1);
    expectColor(Color::GREEN, 0, 1, 0, 1);
    expectColor(Color::BLUE, 0, 0, 1, 1);
    expectColor(Color::CYAN, 0, 1, 1, 1);
    expectColor(Color::MAGENTA, 1, 0, 1, 1);
    expectColor(Color::YELLOW, 1, 1, 0, 1);
    expectColor(Color::GRAY, 0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(Color(), Color::BLACK);
}

TEST(ColorTest, ClampKeepsEachComponentInRange)
{
    // Covers both ends: values above 1 come down, the negative one goes up to 0, and 0.3 is left
    // as it was.
    Color c(1.5f, -0.2f, 0.3f, 2.0f);
    c.clamp();
    expectColor(c, 1, 0, 0.3f, 1);
}

TEST(ColorTest, ArithmeticLeavesAlphaAlone)
{
    expectColor(Color::WHITE * 0.5f, 0.5f, 0.5f, 0.5f, 1);
    Color sum(0.1f, 0.1f, 0.1f, 0.5f);
    sum += Color(0.2f, 0.2f, 0.2f, 0.5f);
    // Alpha stays 0.5 rather than becoming 1, since adding touches only red, green and blue.
    expectColor(sum, 0.3f, 0.3f, 0.3f, 0.5f);
    Color scaled(0.4f, 0.2f, 1.0f, 0.6f);
    scaled *= 0.5f;
    expectColor(scaled, 0.2f, 0.1f, 0.5f, 0.6f);
    // The sum passes 1 on the way: (0.2 + 1) * 0.5 = 0.6. If += clamped its result, this would
    // give 0.5. The chain also needs += to return the colour itself, not a copy.
    Color chained(0.2f, 0.2f, 0.2f, 0.1f);
    (chained += Color::WHITE) *= 0.5f;
    expectColor(chained, 0.6f, 0.6f, 0.6f, 0.1f);
}

TEST(ColorTest, EqualityComparesAllFour)
{
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f, 0.4f), Color(0.1f, 0.2f, 0.3f, 0.4f));
    // The colours differ in alpha alone.
    EXPECT_NE(Color(0.1f, 0.2f, 0.3f, 0.4f), Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_NE(Color::RED, Color::GREEN);
}

TEST(ColorTest, TextFormRoundTrips)
{
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 1.0f).toString(), "1, 0.5, 0, 1");
    std::istringstream in("0.25, 0.5, 0.75, 1");
    Color read;
    in >> read;
    EXPECT_FALSE(in.fail());
    expectColor(read, 0.25f, 0.5f, 0.75f, 1);
    // The commas are part of the text form, so numbers parted by a blank set the stream's fail
    // bit.
    std::istringstream broken("0.25 0.5");
    broken >> read;
    EXPECT_TRUE(broken.fail());
}

TEST(RectangleTest, ConstructorsAndSize)
{
    const Rectangle empty;
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.height(), 0);
    const Rectangle sized(640, 480);
    EXPECT_EQ(sized.left, 0);
    EXPECT_EQ(sized.top, 0);
    EXPECT_EQ(sized.right, 640);
    EXPECT_EQ(sized.bottom, 480);
    EXPECT_EQ(sized.width(), 640);
    EXPECT_EQ(sized.height(), 480);
    // The order is left, top, right, bottom. Edges are kept as given, without swapping, so the
    // width can be negative: 4 - 10 = -6, while the height is 50 - 20 = 30.
    const Rectangle edges(10, 20, 4, 50);
    EXPECT_EQ(edges.width(), -6);
    EXPECT_EQ(edges.height(), 30);
}

TEST(ViewportTest, ValuesInOrder)
{
    const Viewport zero;
    EXPECT_EQ(zero, Viewport(0, 0, 0, 0));
    // Unlike a rectangle, the last two numbers are a size and not the far edges.
    const Viewport v(1, 2, 3, 4);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.width, 3);
    EXPECT_EQ(v.height, 4);
}

} // namespace
} // namespace quarn::graphics
