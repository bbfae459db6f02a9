/*
 * Checks how smart pointers and direct calls move the reference count stored in an object, and
 * when the object is deleted. The test types add one to a caller's int in their destructors, so a
 * deletion can be observed after the object is gone. One type takes a new reference to itself
 * while being released, and another has its counted base in second place, where converting the
 * pointer changes its value.
 */
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quarn::core::RefCounted;
using quarn::core::RefPtr;

struct Counted : RefCounted
{
    explicit Counted(int* deleted) : m_deleted(deleted) {}
    ~Counted() override { ++*m_deleted; }
    int* m_deleted;
};

// Revives itself on the first finalize by handing a reference to a keeper.
struct Reviving : RefCounted
{
    explicit Reviving(int* deleted) : m_deleted(deleted) {}
    ~Reviving() override { ++*m_deleted; }
    void finalize() override
    {
        ++m_finalized;
        // Adds a reference in the middle of release, which therefore has to look at the count
        // again after finalize before it deletes.
        if (m_finalized == 1)
            m_keeper = this;
    }
    int* m_deleted;
    int m_finalized = 0;
    RefPtr<Reviving> m_keeper;
};

// The counted part after another polymorphic base: the pointer must step to it.
struct OtherBase
{
    virtual ~OtherBase() = default;
    std::string m_padding = "other";
};
struct SecondBase : OtherBase, RefCounted
{
    explicit SecondBase(int* deleted) : m_deleted(deleted) {}
    ~SecondBase() override { ++*m_deleted; }
    int* m_deleted;
};

TEST(RefPtr, LastReleaseDeletesAndHandOverKeepsAlive)
{
    int deleted = 0;
    Counted* raw = nullptr;
    {
        RefPtr<Counted> first(new Counted(&deleted));
        RefPtr<Counted> second = first;
        EXPECT_TRUE(first->shared());
        second = first; // same object: no count changes
        EXPECT_EQ(2, first->getReferenceCount());
        RefPtr<Counted>& alias = first;
        first = alias;
        EXPECT_EQ(2, first->getReferenceCount());
        second = nullptr;
        EXPECT_FALSE(first->shared());
        // Gives up the pointer and lowers the count to 0 without deleting. The object then belongs
        // to no one until a new RefPtr takes it, as owner does below.
        raw = first.handOver();
        EXPECT_FALSE(first);
        EXPECT_EQ(0, raw->getReferenceCount());
    }
    EXPECT_EQ(0, deleted);
    {
        RefPtr<Counted> owner(raw);
    }
    EXPECT_EQ(1, deleted);
}

TEST(RefPtr, AssignmentAddsBeforeReleasing)
{
    int deleted = 0;
    RefPtr<Counted> a(new Counted(&deleted));
    RefPtr<Counted> b(new Counted(&deleted));
    Counted* second = b.get();
    // The object a held loses its sole reference and is deleted, while the one from b goes from 1
    // to 2.
    a = b;
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(second, a.get());
    EXPECT_EQ(2, second->getReferenceCount());
    // Assigning the held object again as a plain pointer changes no count.
    a = a.get();
    EXPECT_EQ(2, second->getReferenceCount());
}

TEST(RefCounted, ReleaseFinalizesOnceAndFinalizeCanRevive)
{
    int deleted = 0;
    auto* object = new Reviving(&deleted);
    object->addReference();
    // The count falls to 0, finalize hands a reference to m_keeper, and the object survives with a
    // count of 1.
    object->release();
    EXPECT_EQ(1, object->m_finalized);
    EXPECT_EQ(0, deleted);
    EXPECT_EQ(1, object->getReferenceCount());
    // Dropping the keeper's reference finalizes again, now for good.
    object->m_keeper = nullptr;
    EXPECT_EQ(1, deleted);
}

TEST(RefCounted, SharedAndCopiesStartUnowned)
{
    int deleted = 0;
    Counted object(&deleted);
    EXPECT_FALSE(object.shared());
    object.addReference();
    EXPECT_FALSE(object.shared());
    object.addReference();
    EXPECT_TRUE(object.shared());
    Counted copy(object);
    // The count says who refers to this one object, so neither copy construction nor assignment
    // carries the 2 over.
    EXPECT_EQ(0, copy.getReferenceCount());
    copy = object;
    EXPECT_EQ(0, copy.getReferenceCount());
    // Counts down without deleting; release would try to delete an object that lives on the stack.
    object.removeReference();
    object.removeReference();
}

TEST(RefPtr, CountsACountedPartThatIsNotTheFirstBase)
{
    int deleted = 0;
    {
        RefPtr<SecondBase> first(new SecondBase(&deleted));
        RefPtr<SecondBase> copy(first);
        // All three pointers must reach the same counter, although this one holds the address of
        // the base part and the others that of the whole object.
        RefPtr<RefCounted> base(first);
        EXPECT_EQ(3, first->getReferenceCount());
        EXPECT_TRUE(base == first);
    }
    EXPECT_EQ(1, deleted);
}

} // namespace
