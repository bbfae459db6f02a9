/*
 * Checks that the shared property map stores values of different types under string keys, replaces
 * them on registering again and hands out copies.
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/framework/globalpropertymap.h"

namespace quarn::framework {
namespace {

using quarn::reflect::Value;

TEST(GlobalPropertyMapTest, ValuesOfAnyTypeKeepTheirType)
{
    GlobalPropertyMap& map = GlobalPropertyMap::instance();
    EXPECT_FALSE(map.containsKey("test.missing"));
    // A missing key yields an empty value, not an error, so containsKey is the explicit test.
    EXPECT_TRUE(map.getValue("test.missing").empty());

    map.registerValue("test.number", Value(42));
    map.registerValue("test.text", Value(std::string("pellix")));
    EXPECT_TRUE(map.containsKey("test.number"));
    EXPECT_EQ(map.getValue("test.number").getValue<int>(), 42);
    EXPECT_EQ(map.getValue("test.text").getValue<std::string>(), "pellix");

    // The key held an int until now; its type changes along with the value.
    map.registerValue("test.number", Value(2.5f));
    EXPECT_FLOAT_EQ(map.getValue("test.number").getValue<float>(), 2.5f) << "a new value replaces the old";
}

TEST(GlobalPropertyMapTest, ReadersGetCopies)
{
    GlobalPropertyMap& map = GlobalPropertyMap::instance();
    map.registerValue("test.copy", Value(std::string("a")));
    Value copy = map.getValue("test.copy");
    // Assigning to the copy must not write through to the stored entry.
    copy = Value(std::string("b"));
    EXPECT_EQ(map.getValue("test.copy").getValue<std::string>(), "a");
}

} // namespace
} // namespace quarn::framework
