/*
 * Checks how a Vector is read from and written to text, through fromString with a fallback and
 * through the stream operators. Only x, y and z have a text form, so w comes from the fallback or
 * stays as it was.
 */
#include "quarn/math/vectortext.h"

#include <sstream>

#include "tests/quarn/math/mathtesting.h"

using quarn::math::Vector;
using quarn::math::testing::near;

namespace {

TEST(VectorText, FromStringKeepsDefaultsForWhatCannotBeRead)
{
    const Vector fallback(5, 6, 7, 9);
    struct Case
    {
        const char* text;
        Vector expected;
    };
    // Parsing stops at the first component it cannot read: "1;;3" gives 1, then 6 and 7 from the
    // fallback.
    const Case cases[] = {
        {"1,2,3", Vector(1, 2, 3, 9)},
        {"1 2 3", Vector(1, 2, 3, 9)},
        {"1, 2, 3", Vector(1, 2, 3, 9)},
        {"1,2", Vector(1, 2, 7, 9)},
        {"", Vector(5, 6, 7, 9)},
        {"abc", Vector(5, 6, 7, 9)},
        {"1;;3", Vector(1, 6, 7, 9)},
        {"-1.5,2e1,0.25", Vector(-1.5f, 20, 0.25f, 9)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(c.expected, quarn::core::fromString<Vector>(c.text, fallback))) << c.text;
}

TEST(VectorText, StreamForms)
{
    std::ostringstream out;
    out << Vector(1, 2.5f, 3, 7);
    EXPECT_EQ("1, 2.5, 3", out.str());

    std::istringstream in("4, -5, 6.5");
    Vector v(0, 0, 0, 3);
    in >> v;
    EXPECT_TRUE(near(Vector(4, -5, 6.5f, 3), v));
}

} // namespace
