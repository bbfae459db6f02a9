#include "quarn/threads/thread.h"

#include "quarn/core/debug/stacktrace.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "quarn/core/exception.h"
#include "quarn/threads/runnable.h"
#include "quarn/threads/semaphore.h"

namespace {

using quarn::threads::Semaphore;
using quarn::threads::Thread;

// Runs until released, then optionally throws.
struct Gate : quarn::threads::Runnable
{
    void run() override
    {
        ++runs;
        entered.signal();
        leave.wait();
        if (fail)
            throw std::runtime_error("gate failed");
    }
    Semaphore entered{0};
    Semaphore leave{0};
    bool fail = false;
    int runs = 0;
};

void waitUntilEnded(const Thread& thread)
{
    while (thread.isRunning())
        std::this_thread::yield();
}

// Whether the given thread of this process sits in a futex wait, which is
// where a join blocks.
bool blockedInFutex(pid_t thread)
{
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string number;
    return in >> number && number == std::to_string(SYS_futex);
}

TEST(Thread, RunsAndJoins)
{
    Gate gate;
    Thread thread("worker");
    EXPECT_EQ("worker", thread.getName());
    EXPECT_FALSE(thread.isRunning());
    thread.start(&gate);
    gate.entered.wait();
    EXPECT_TRUE(thread.isRunning());
    gate.leave.signal();
    thread.join();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(1, gate.runs);
}

TEST(Thread, JoinRethrowsTheTextOfAFailedRunOnce)
{
    Gate gate;
    gate.fail = true;
    Thread thread("worker");
    thread.start(&gate);
    gate.entered.wait();
    // The runnable may fail only once the joining thread is inside join: a
    // thread that has ended before join is not reported. The joiner does
    // nothing else that could block, so its first futex wait is the join.
    std::atomic<pid_t> joinerId{0};
    std::optional<std::string> reported;
    std::string thrower;
    std::thread joiner([&] {
        joinerId = gettid();
        try {
            thread.join();
        } catch (const quarn::core::Exception& error) {
            reported = error.getMessage();
            thrower = error.getStackTrace()->getFrames().front().description;
        }
    });
    while (joinerId == 0 || !blockedInFutex(joinerId))
        std::this_thread::yield();
    gate.leave.signal();
    joiner.join();
    EXPECT_EQ("gate failed", reported.value_or("<no failure reported>"));
    EXPECT_EQ("quarn::threads::Thread::join", thrower);
    thread.join(); // the failure is gone with the first report
}

TEST(Thread, JoinAfterTheThreadEndedReportsNothing)
{
    Gate gate;
    gate.fail = true;
    Thread thread("worker");
    thread.start(&gate);
    gate.leave.signal();
    waitUntilEnded(thread);
    EXPECT_NO_THROW(thread.join());
}

TEST(Thread, StartsAgainAfterEnding)
{
    Gate gate;
    Thread thread("worker");
    for (int i = 0; i < 3; ++i) {
        thread.start(&gate);
        gate.leave.signal();
        gate.entered.wait();
        thread.join();
    }
    EXPECT_EQ(3, gate.runs);
}

TEST(Thread, DestroyingAnEndedThreadThatWasNeverJoinedIsClean)
{
    Gate gate;
    {
        Thread thread("worker");
        thread.start(&gate);
        gate.leave.signal();
        waitUntilEnded(thread);
    }
    EXPECT_EQ(1, gate.runs);
}

} // namespace
