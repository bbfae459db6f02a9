/*
 * Drives the semaphore through its count: signals raise it up to a maximum, waits lower it, and
 * reset restores the starting value. A zero timeout serves as a probe, since it reports at once
 * whether a count was there, and takes it if so.
 */
#include "quarn/threads/semaphore.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "quarn/core/system/posix/systemexception.h"

namespace {

using quarn::threads::Semaphore;

TEST(Semaphore, SignalOnSignalledThrowsWithTheSystemText)
{
    Semaphore semaphore(1);
    try {
        semaphore.signal();
        FAIL() << "over-signal did not throw";
    } catch (const quarn::posix::SystemException& error) {
        EXPECT_EQ("ReleaseSemaphore() failed!: " + quarn::posix::formatErrorMessage(EOVERFLOW),
                  error.getMessage());
    }
    // The failed signal changed nothing: one wait passes, the next times out.
    EXPECT_TRUE(semaphore.wait(0u));
    EXPECT_FALSE(semaphore.wait(0u));
}

TEST(Semaphore, WaitTakesTheSignalAndTimesOutWithout)
{
    Semaphore semaphore(0);
    EXPECT_FALSE(semaphore.wait(0u));
    semaphore.signal();
    semaphore.wait();
    EXPECT_FALSE(semaphore.wait(0u));
}

TEST(Semaphore, ResetGoesBackToTheInitialCount)
{
    Semaphore startsSignalled(1);
    startsSignalled.wait();
    startsSignalled.reset();
    EXPECT_TRUE(startsSignalled.wait(0u));

    Semaphore startsEmpty(0);
    startsEmpty.signal();
    startsEmpty.reset();
    EXPECT_FALSE(startsEmpty.wait(0u));
    startsEmpty.signal(); // not over-signalled after the reset
}

TEST(Semaphore, WakesAWaiterOnAnotherThread)
{
    Semaphore request(0);
    // Both start empty, so the answer can arrive only after the other thread has passed its wait
    // for the request.
    Semaphore answer(0);
    std::thread other([&] {
        request.wait();
        answer.signal();
    });
    request.signal();
    answer.wait();
    other.join();
}

TEST(Semaphore, HigherMaximumCounts)
{
    Semaphore semaphore(0, 2);
    semaphore.signal();
    semaphore.signal();
    // The count went 0, 1, 2 and is full; the refused third signal must leave exactly two waits to
    // succeed.
    EXPECT_THROW(semaphore.signal(), quarn::posix::SystemException);
    EXPECT_TRUE(semaphore.wait(0u));
    EXPECT_TRUE(semaphore.wait(0u));
    EXPECT_FALSE(semaphore.wait(0u));
}

} // namespace
