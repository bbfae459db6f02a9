#include "quarn/core/refptr.h"
#include "quarn/core/refcounted.h"

#include <gtest/gtest.h>

namespace {

struct Counted : quarn::core::RefCounted
{
    explicit Counted(int* deleted) : m_deleted(deleted) {}
    ~Counted() override { ++*m_deleted; }
    int* m_deleted;
};

TEST(RefPtr, LastReleaseDeletesAndHandOverKeepsAlive)
{
    int deleted = 0;
    Counted* raw = nullptr;
    {
        quarn::core::RefPtr<Counted> first(new Counted(&deleted));
        quarn::core::RefPtr<Counted> second = first;
        EXPECT_TRUE(first->shared());
        second = first; // same object: no count changes
        EXPECT_EQ(2, first->getReferenceCount());
        second = nullptr;
        raw = first.handOver();
        EXPECT_EQ(0, raw->getReferenceCount());
    }
    EXPECT_EQ(0, deleted);
    { quarn::core::RefPtr<Counted> owner(raw); }
    EXPECT_EQ(1, deleted);
}

} // namespace
