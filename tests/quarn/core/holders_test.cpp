/*
 * Checks three small holders: ClonePtr, which copies the object it owns; the scope guards, which
 * run an action at scope end unless dismissed; and Any, which gives its value back only as the
 * exact type stored.
 */
#include "quarn/core/any.h"
#include "quarn/core/cloneptr.h"
#include "quarn/core/scopeguard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using quarn::core::Any;
using quarn::core::ClonePtr;
using quarn::core::ScopeGuard;
using quarn::core::ScopeGuard2;

TEST(ClonePtr, CopiesOwnSeparateObjects)
{
    ClonePtr<std::string> original(new std::string("text"));
    ClonePtr<std::string> copy(original);
    EXPECT_NE(original.get(), copy.get());
    *copy = "changed";
    EXPECT_EQ("text", *original);
    // Assignment clones as construction does, so the two pointers still differ afterwards.
    original = copy;
    EXPECT_EQ("changed", *original);
    EXPECT_NE(original.get(), copy.get());
    ClonePtr<std::string> empty;
    ClonePtr<std::string> emptyCopy(empty);
    EXPECT_FALSE(emptyCopy);
}

int counter = 0;
void bump(int amount)
{
    counter += amount;
}
void fail(int)
{
    throw std::runtime_error("guard action failed");
}

struct Target
{
    void add(int amount) { m_total += amount; }
    void fail(int) { throw std::runtime_error("member action failed"); }
    int m_total = 0;
};

TEST(ScopeGuard, RunsUnlessDismissedAndSwallowsExceptions)
{
    // The counter is global, because bump() receives nothing but the amount, so it is reset before
    // use.
    counter = 0;
    {
        ScopeGuard guard(&bump, 2);
    }
    {
        ScopeGuard guard(&bump, 5);
        guard.dismiss();
    }
    EXPECT_EQ(2, counter);
    // The action runs in the guard's destructor, where an escaping exception would normally end
    // the program.
    EXPECT_NO_THROW({ ScopeGuard guard(&fail, 0); });

    Target target;
    {
        ScopeGuard2 guard(target, &Target::add, 3);
    }
    {
        ScopeGuard2 guard(target, &Target::add, 7);
        guard.dismiss();
    }
    // The guard acted on this very object, not on a copy of it: 3 was added and the dismissed 7
    // was not.
    EXPECT_EQ(3, target.m_total);
    EXPECT_NO_THROW({ ScopeGuard2 guard(target, &Target::fail, 0); });
}

TEST(Any, HoldsComparesAndGivesExactTypesOnly)
{
    Any empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(typeid(void), empty.type());
    EXPECT_EQ(nullptr, empty.get<int>());

    Any number(42);
    EXPECT_EQ(typeid(int), number.type());
    ASSERT_NE(nullptr, number.get<int>());
    EXPECT_EQ(42, *number.get<int>());
    // No conversion is tried, not even between number types.
    EXPECT_EQ(nullptr, number.get<long>());
    EXPECT_EQ(nullptr, number.get<float>());

    Any text(std::string("abc"));
    Any copy(text);
    EXPECT_EQ(text, copy);
    *copy.get<std::string>() = "xyz";
    EXPECT_EQ("abc", *text.get<std::string>());
    EXPECT_FALSE(text == copy);
    EXPECT_FALSE(text == number);
    EXPECT_FALSE(text == empty);
    EXPECT_EQ(Any(), empty);

    int a = 1, b = 1;
    EXPECT_EQ(Any(&a), Any(&a));
    EXPECT_FALSE(Any(&a) == Any(&b)); // pointers compare by address
    copy = number;
    EXPECT_EQ(42, *copy.get<int>());
}

} // namespace
