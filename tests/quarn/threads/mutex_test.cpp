/*
 * Checks that the mutex counts the entries of its holder and keeps other threads out until the
 * last one is left, asking from a helper thread because the holder's own attempt would succeed.
 */
#include "quarn/threads/lock.h"
#include "quarn/threads/mutex.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using quarn::threads::Lock;
using quarn::threads::Mutex;

bool triedFromOtherThread(Mutex& mutex)
{
    bool entered = false;
    std::thread other([&] {
        entered = mutex.tryEnter();
        if (entered)
            mutex.leave();
    });
    // The join comes before the read, so the helper's write to entered is finished and visible
    // here.
    other.join();
    return entered;
}

TEST(Mutex, HolderMayEnterAgainOthersMayNot)
{
    Mutex mutex;
    {
        Lock outer(mutex);
        Lock inner(mutex);
        EXPECT_TRUE(mutex.tryEnter());
        mutex.leave();
        EXPECT_FALSE(triedFromOtherThread(mutex));
    }
    EXPECT_TRUE(triedFromOtherThread(mutex));
}

TEST(Mutex, StaysHeldUntilEveryEntryIsLeft)
{
    Mutex mutex;
    mutex.enter();
    {
        Lock lock(mutex);
    }
    EXPECT_FALSE(triedFromOtherThread(mutex));
    mutex.leave();
    EXPECT_TRUE(triedFromOtherThread(mutex));
}

TEST(Mutex, LockSerialisesThreads)
{
    Mutex mutex;
    // A plain int: only the lock keeps increments from being lost, and 2 * 10000 must arrive.
    int counter = 0;
    auto add = [&] {
        for (int i = 0; i < 10000; ++i) {
            Lock lock(mutex);
            ++counter;
        }
    };
    std::thread first(add);
    std::thread second(add);
    first.join();
    second.join();
    EXPECT_EQ(20000, counter);
}

} // namespace
