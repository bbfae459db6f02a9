#include "quarn/core/exception.h"
#include "quarn/core/weakptr.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using quarn::core::DestructionListener;
using quarn::core::RefPtr;
using quarn::core::WeakPtr;
using quarn::core::WeakRefCounted;

struct Node : WeakRefCounted
{
};

struct RecordingListener : DestructionListener
{
    void objectDestroyed(WeakRefCounted*) override { ++m_destroyed; }
    void objectFinalized(WeakRefCounted*) override { ++m_finalized; }
    int m_destroyed = 0;
    int m_finalized = 0;
};

// Detaches itself while being told, as a weak pointer does.
struct DetachingListener : RecordingListener
{
    void objectFinalized(WeakRefCounted* object) override
    {
        RecordingListener::objectFinalized(object);
        object->removeDestructionListener(this);
    }
};

// How often the listener heard that the last reference went and that the
// object was destroyed.
void expectTold(const RecordingListener& listener, int finalized, int destroyed)
{
    EXPECT_EQ(finalized, listener.m_finalized);
    EXPECT_EQ(destroyed, listener.m_destroyed);
}

TEST(WeakPtr, ClearsItselfWhenTheLastReferenceGoes)
{
    RefPtr<Node> strong(new Node);
    WeakPtr<Node> weak(strong.get());
    WeakPtr<Node> copy(weak);
    WeakPtr<Node> assigned;
    assigned = weak;
    EXPECT_EQ(strong.get(), weak.get());
    RecordingListener after;
    strong->addDestructionListener(&after);
    strong = nullptr;
    EXPECT_FALSE(weak);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(assigned);
    // The weak pointers left the list, so only the recorder heard the deletion.
    expectTold(after, 1, 1);
}

TEST(WeakPtr, UnregistersWhenDestroyedOrReassigned)
{
    RefPtr<Node> first(new Node);
    RefPtr<Node> second(new Node);
    {
        WeakPtr<Node> weak(first.get());
        weak = second.get();
        EXPECT_EQ(second.get(), weak.get());
        // Back and forth, to itself and copied: each pointer stays listed
        // once, or a stale entry would outlive it.
        weak = first.get();
        weak = first.get();
        weak = second.get();
        WeakPtr<Node> copy(weak);
        copy = weak;
        std::vector<WeakPtr<Node>> many(100, WeakPtr<Node>(second.get()));
        many.resize(20);
    }
    // Had a listener stayed registered, releasing now would touch a dead pointer.
    first = nullptr;
    second = nullptr;
}

TEST(WeakPtr, ForgetsAnObjectDeletedWithoutCounting)
{
    auto* node = new Node;
    WeakPtr<Node> weak(node);
    delete node;
    EXPECT_FALSE(weak);
}

TEST(WeakRefCounted, ListenersAreUniqueAndMayDetachDuringNotification)
{
    RefPtr<Node> node(new Node);
    RecordingListener twice;
    DetachingListener detaching;
    RecordingListener last;
    RecordingListener stranger;
    node->addDestructionListener(&twice);
    node->addDestructionListener(&twice);
    node->addDestructionListener(&detaching);
    node->addDestructionListener(&last);
    node->removeDestructionListener(&stranger);
    node->removeDestructionListener(nullptr);
    EXPECT_THROW(node->addDestructionListener(nullptr), quarn::core::Exception);

    Node copy(*node); // a copy has no listeners of its own
    node = nullptr;
    expectTold(twice, 1, 1);
    expectTold(detaching, 1, 0);
    expectTold(last, 1, 1);
}

// While the last reference goes, weak pointers leave in the order they are
// told, and a listener may take another one off the list or add one: one
// taken off is not told any more, one added is told from the next round on,
// and the listeners left afterwards are exactly those that stayed, each told
// of the destruction once.
TEST(WeakRefCounted, ListenersLeavingWhileToldLeaveTheRestListed)
{
    struct Remover : RecordingListener
    {
        void objectFinalized(WeakRefCounted* object) override
        {
            RecordingListener::objectFinalized(object);
            object->removeDestructionListener(removed);
            object->addDestructionListener(added);
        }
        DestructionListener* removed = nullptr;
        DestructionListener* added = nullptr;
    };
    RefPtr<Node> node(new Node);
    std::vector<WeakPtr<Node>> before(50, WeakPtr<Node>(node.get()));
    RecordingListener staying;
    RecordingListener removed;
    RecordingListener added;
    Remover remover;
    remover.removed = &removed;
    remover.added = &added;
    node->addDestructionListener(&staying);
    node->addDestructionListener(&remover);
    node->addDestructionListener(&removed);
    std::vector<WeakPtr<Node>> after(50, WeakPtr<Node>(node.get()));
    node = nullptr;
    for (const std::vector<WeakPtr<Node>>* pointers : {&before, &after})
        for (const WeakPtr<Node>& weak : *pointers)
            EXPECT_FALSE(weak);
    expectTold(staying, 1, 1);
    expectTold(remover, 1, 1);
    expectTold(removed, 0, 0);
    expectTold(added, 0, 1);
}

// Takes another listener off the object and deletes it when told, in either round.
struct DeletingListener : RecordingListener
{
    void objectFinalized(WeakRefCounted* object) override
    {
        RecordingListener::objectFinalized(object);
        deleteVictim(object, finalizedVictim);
    }
    void objectDestroyed(WeakRefCounted* object) override
    {
        RecordingListener::objectDestroyed(object);
        deleteVictim(object, destroyedVictim);
    }
    static void deleteVictim(WeakRefCounted* object, RecordingListener*& victim)
    {
        object->removeDestructionListener(victim);
        delete victim;
        victim = nullptr;
    }
    RecordingListener* finalizedVictim = new RecordingListener;
    RecordingListener* destroyedVictim = new RecordingListener;
};

TEST(WeakRefCounted, AListenerDeletedByAnotherWhileToldIsNotToldAfter)
{
    // Short lists are searched, long ones indexed: both kinds of list.
    for (std::size_t weakPointers : {0u, 40u}) {
        RefPtr<Node> node(new Node);
        std::vector<WeakPtr<Node>> pointers(weakPointers, WeakPtr<Node>(node.get()));
        DeletingListener deleting;
        RecordingListener last;
        node->addDestructionListener(&deleting);
        node->addDestructionListener(deleting.finalizedVictim);
        node->addDestructionListener(deleting.destroyedVictim);
        node->addDestructionListener(&last);
        node = nullptr;
        expectTold(deleting, 1, 1);
        expectTold(last, 1, 1);
        EXPECT_EQ(deleting.finalizedVictim, nullptr);
        EXPECT_EQ(deleting.destroyedVictim, nullptr);
    }
}

} // namespace
