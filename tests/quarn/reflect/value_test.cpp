#include "quarn/reflect/value.h"

#include <gtest/gtest.h>

#include "quarn/reflect/type.h"

using namespace quarn::reflect;

TEST(ValueSmoke, BoxesAnInt)
{
    Value v(5);
    EXPECT_EQ(v.getValue<int>(), 5);
    EXPECT_EQ(v.type()->name(), "int");
    EXPECT_EQ(v.getValue<double>(), 5.0);
}
