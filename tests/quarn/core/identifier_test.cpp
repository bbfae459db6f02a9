/*
 * Checks that Identifier packs a name of up to twelve letters and digits into one number and
 * unpacks it again in lower case. The code is a base 37 number with the first character as its
 * highest digit, and zero stands for no valid name.
 */
#include "quarn/core/identifier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quarn::core::Identifier;

// Weight of a digit; the first of the twelve characters has exponent 11 and the last has 0.
constexpr Identifier::Code power37(int exponent)
{
    Identifier::Code result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 37;
    return result;
}

struct EncodeCase
{
    const char* name;
    Identifier::Code code;
    const char* decoded;
};

TEST(Identifier, EncodesAndDecodesNames)
{
    // Letters count 1 to 26 and the digits 0 to 9 count 27 to 36, so "a0" is 1 * 37^11 + 27 *
    // 37^10. A "z" followed by eleven nines is the highest code, one below 27 * 37^11.
    const EncodeCase cases[] = {
        {"a", power37(11), "a"},
        {"A", power37(11), "a"},
        {"b", 2 * power37(11), "b"},
        {"a0", power37(11) + 27 * power37(10), "a0"},
        {"z99999999999", 27 * power37(11) - 1, "z99999999999"},
        {"Mesh", Identifier::encodeName("mesh"), "mesh"},
        {"abcdefghijkl", Identifier::encodeName("ABCDEFGHIJKL"), "abcdefghijkl"},
        // Characters after the twelfth are never read, whatever they are.
        {"abcdefghijklMNOP", Identifier::encodeName("abcdefghijkl"), "abcdefghijkl"},
        {"abcdefghijkl_", Identifier::encodeName("abcdefghijkl"), "abcdefghijkl"},
        // Invalid names give no code.
        {"", 0, ""},
        {"1abc", 0, ""},
        {"_abc", 0, ""},
        {"ab_c", 0, ""},
        {"ab c", 0, ""},
        {"abcdefghijk_", 0, ""},
        {"ab\xe9", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.code, Identifier::encodeName(c.name));
        EXPECT_EQ(c.decoded, Identifier::decodeCode(c.code));
        EXPECT_EQ(c.code != 0, Identifier(c.name).isValid());
        EXPECT_EQ(c.code, Identifier(std::string(c.name)).code());
    }
    EXPECT_EQ(0u, Identifier::encodeName(nullptr));
    EXPECT_EQ("mesh", Identifier("Mesh").decode());
}

TEST(Identifier, DecodingStopsAtAZeroDigitAndIgnoresHigherDigits)
{
    // "ab", a zero digit, then "c": only the text before the gap survives.
    Identifier::Code gap = 1 * power37(11) + 2 * power37(10) + 3 * power37(8);
    EXPECT_EQ("ab", Identifier::decodeCode(gap));
    // The second term lies above the twelfth digit and is dropped.
    EXPECT_EQ("a", Identifier::decodeCode(power37(11) + 2 * power37(12)));
    EXPECT_EQ("", Identifier::decodeCode(0));
}

TEST(Identifier, ConstructionComparisonAndValidity)
{
    // Evaluated by the compiler, so encoding has to remain usable in constant expressions.
    static_assert(Identifier("mesh").code() == Identifier::encodeName("MESH"));
    EXPECT_FALSE(Identifier().isValid());
    EXPECT_FALSE(Identifier(0).isValid());
    EXPECT_EQ(Identifier("a"), Identifier(power37(11)));
    EXPECT_LT(Identifier("a"), Identifier("b"));
    EXPECT_NE(Identifier("mesh"), Identifier("mesh2"));
}

TEST(Identifier, CStringCacheKeepsOneTextPerCode)
{
    Identifier::CStringCache cache;
    const char* first = Identifier::toCString(cache, Identifier("Chunk").code());
    EXPECT_STREQ("chunk", first);
    // Compares addresses, not texts: the second request must return the stored string.
    EXPECT_EQ(first, Identifier::toCString(cache, Identifier("chunk").code()));
    EXPECT_STREQ("", Identifier::toCString(cache, 0));
    // The zero code takes an entry too, with an empty text.
    EXPECT_EQ(2u, cache.size());
}

} // namespace
