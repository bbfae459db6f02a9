/*
 * Checks that new objects draw consecutive ids, that a copy takes the name but a fresh id, and
 * that assignment takes the name and keeps the id.
 */
#include "quarn/core/named.h"

#include <gtest/gtest.h>

namespace {

TEST(Named, IdsAreConsecutiveAndCopiesDrawANewOne)
{
    quarn::core::Named first;
    quarn::core::Named second;
    EXPECT_EQ(first.getId() + 1, second.getId());
    EXPECT_TRUE(first.getName().empty());

    first.setName("rock");
    quarn::core::Named copy(first);
    EXPECT_EQ(second.getId() + 1, copy.getId());
    EXPECT_EQ("rock", copy.getName());

    second = first;
    EXPECT_EQ("rock", second.getName());
    EXPECT_EQ(first.getId() + 1, second.getId());
}

} // namespace
