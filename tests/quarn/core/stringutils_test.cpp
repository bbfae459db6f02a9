/*
 * Pins the text forms of numbers, the reading of a float with a fallback value, and the case and
 * width conversions by comparing results with literals.
 */
#include "quarn/core/stringutils.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace quarn::core;

TEST(StringUtils, NumbersToText)
{
    EXPECT_EQ("-42", intToString(-42));
    EXPECT_EQ("-2147483648", intToString(INT_MIN));
    EXPECT_EQ("17", toString(17));
    EXPECT_EQ("3.14159", toString(3.14159265f));
    // The second argument counts significant digits, not decimals: 2 gives 3.1.
    EXPECT_EQ("3.1", toString(3.14159265f, 2));
    EXPECT_EQ(L"-5", toWString(-5));
    EXPECT_EQ(L"4294967295", toWString(4294967295u));
}

TEST(StringUtils, StringToFloatFallsBackToTheDefault)
{
    struct Case
    {
        // Leading blanks and trailing text are accepted; text that does not begin with a number
        // yields the default 7.
        const char* text;
        float expected;
    } cases[] = {{"1.5", 1.5f}, {"  -2e3 rest", -2000.0f}, {"abc", 7.0f}, {"", 7.0f}, {"x1", 7.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, stringToFloat(c.text, 7.0f));
    }
}

TEST(StringUtils, CaseAndWidth)
{
    EXPECT_EQ("HELLO, WORLD 1", toUpper("Hello, World 1"));
    EXPECT_EQ("hello, world 1", toLower("Hello, World 1"));
    EXPECT_EQ(L"abc", widen("abc"));
    EXPECT_EQ("abc", narrow(L"abc"));
    // A character without a narrow form becomes a blank.
    EXPECT_EQ("a b", narrow(L"a\u20acb"));
}

} // namespace
