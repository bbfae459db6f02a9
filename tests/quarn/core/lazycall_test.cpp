/*
 * Checks that a LazyCall runs its function at scope end unless dismissed, and lets no exception
 * out.
 */
#include "quarn/core/lazycall.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using quarn::core::LazyCall;

// The argument is a plain word, so the counter's address travels in it.
void addOne(std::uintptr_t counter)
{
    ++*reinterpret_cast<int*>(counter);
}
void fail(std::uintptr_t)
{
    throw std::runtime_error("restore failed");
}

std::uintptr_t word(int& counter)
{
    return reinterpret_cast<std::uintptr_t>(&counter);
}

TEST(LazyCall, RunsAtScopeEndUnlessDismissed)
{
    int calls = 0;
    {
        LazyCall call(&addOne, word(calls));
        EXPECT_EQ(0, calls);
    }
    EXPECT_EQ(1, calls);
    {
        LazyCall call(&addOne, word(calls));
        call.dismiss();
        // Once dismissed, a direct call does nothing either.
        call();
    }
    EXPECT_EQ(1, calls);
}

TEST(LazyCall, SwallowsTheCallsException)
{
    EXPECT_NO_THROW({
        LazyCall call(&fail, 0);
        call.call();
    });
}

} // namespace
