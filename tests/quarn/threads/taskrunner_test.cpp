/*
 * Drives a runner that executes one task again and again on a worker thread, each successful
 * trigger releasing one run. The tests hold a run at a gate made of two semaphores to look at the
 * runner in the middle of it, then compare the started and completed runs. The usual order is to
 * start the thread, trigger, wait for the task, stop the runner and join the thread; the fixture's
 * teardown does the last two when a test leaves the worker running.
 */
#include "quarn/threads/taskrunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "quarn/core/exception.h"
#include "quarn/threads/semaphore.h"
#include "quarn/threads/task.h"
#include "quarn/threads/thread.h"

namespace {

using quarn::threads::Semaphore;
using quarn::threads::TaskRunner;
using quarn::threads::Thread;

// A task whose runs report their start and, when gated, wait to be let go.
struct GatedTask : quarn::threads::Task
{
    void run() override
    {
        ++runs;
        if (gated) {
            entered.signal();
            release.wait();
        }
        if (failNext) {
            // Cleared before the throw, so only one run fails; runs then counts it and completed
            // does not.
            failNext = false;
            throw std::runtime_error("step exploded");
        }
        ++completed;
    }
    // Atomic because the test thread changes the flags and reads the counters while the worker may
    // be inside run.
    std::atomic<bool> gated{true};
    std::atomic<bool> failNext{false};
    std::atomic<int> runs{0};
    std::atomic<int> completed{0};
    Semaphore entered{0};
    Semaphore release{0};
};

struct TaskRunnerTest : ::testing::Test
{
    // Stops and joins as an owner must, whatever a test left behind.
    void TearDown() override
    {
        if (thread.isRunning()) {
            // Opens the gate for a run that has not reached it yet; one already waiting there
            // still needs a release signal.
            task.gated = false;
            ASSERT_TRUE(runner.stop());
            thread.join();
        }
    }

    void startWorker() { thread.start(&runner); }

    // One complete run without gating.
    void runOnce()
    {
        task.gated = false;
        runner.trigger();
        runner.waitForTask();
    }

    // Declared in this order because the runner is given the task's address and the thread the
    // runner's: destruction goes backwards, so neither outlives what it was given.
    GatedTask task;
    TaskRunner runner{&task};
    Thread thread{"physics"};
};

TEST_F(TaskRunnerTest, FirstTriggerDoesNotWaitAndReturnsWithTheRunUnderWay)
{
    startWorker();
    EXPECT_EQ(TaskRunner::TASK_IDLE, runner.getState());
    runner.trigger();
    // Holds without a race: the run cannot end before release is signalled below.
    EXPECT_EQ(TaskRunner::TASK_RUNNING, runner.getState());
    task.entered.wait();
    task.release.signal();
    runner.waitForTask();
    EXPECT_EQ(TaskRunner::TASK_WAITING, runner.getState());
    EXPECT_EQ(1, task.completed);
}

TEST_F(TaskRunnerTest, WaitForTaskRightAfterTriggerSeesTheRunFinished)
{
    startWorker();
    for (int i = 1; i <= 50; ++i) {
        runOnce();
        EXPECT_EQ(i, task.completed); // read on this thread without any other wait
    }
}

TEST_F(TaskRunnerTest, SecondTriggerWaitsForTheFirstRun)
{
    startWorker();
    // The second trigger blocks this thread until the first run ends, so another thread has to
    // open the gate, once per run.
    std::thread releaser([this] {
        for (int i = 0; i < 2; ++i) {
            task.entered.wait();
            task.release.signal();
        }
    });
    runner.trigger();
    runner.trigger();
    // At least one, not exactly one: the releaser may let the second run finish before this check.
    EXPECT_GE(task.completed, 1);
    runner.waitForTask();
    EXPECT_EQ(2, task.completed);
    releaser.join();
}

TEST_F(TaskRunnerTest, WaitForTaskWhileWaitingReturnsAndLeavesDoneSignalled)
{
    startWorker();
    runOnce();
    runner.waitForTask();
    runner.waitForTask();
    runOnce(); // would block if "done" had been used up
    EXPECT_EQ(2, task.completed);
}

TEST_F(TaskRunnerTest, FailingTaskIsReportedOnceAndTheRunnerGoesOn)
{
    startWorker();
    task.failNext = true;
    task.gated = false;
    runner.trigger();
    try {
        runner.waitForTask();
        FAIL() << "the task's failure was not reported";
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ("step exploded", error.getMessage());
    }
    EXPECT_EQ(TaskRunner::TASK_WAITING, runner.getState());
    EXPECT_NO_THROW(runner.waitForTask());
    runOnce();
    EXPECT_EQ(2, task.runs);
    EXPECT_EQ(1, task.completed);
    EXPECT_TRUE(runner.stop());
    // The exception was handed over through waitForTask and the worker went on to another run, so
    // join has nothing to report.
    EXPECT_NO_THROW(thread.join());
}

TEST_F(TaskRunnerTest, FailureNotWaitedForIsReportedByTheNextTrigger)
{
    startWorker();
    task.failNext = true;
    task.gated = false;
    runner.trigger();
    // This trigger first waits for the failed run and throws its error instead of starting
    // another.
    EXPECT_THROW(runner.trigger(), quarn::core::Exception);
    EXPECT_EQ(1, task.runs); // the failing trigger released no run
    runOnce();
    EXPECT_EQ(2, task.runs);
}

TEST(TaskRunner, StopWithoutWorkerReturnsAtOnce)
{
    GatedTask task;
    TaskRunner runner(&task);
    EXPECT_TRUE(runner.stop());
    EXPECT_TRUE(runner.stop());
    EXPECT_EQ(0, task.runs);
}

TEST_F(TaskRunnerTest, StoppingAWaitingWorkerWakesItWithoutAnotherRun)
{
    startWorker();
    runOnce();
    EXPECT_TRUE(runner.stop());
    thread.join();
    EXPECT_EQ(TaskRunner::TASK_IDLE, runner.getState());
    EXPECT_EQ(1, task.runs);
}

TEST_F(TaskRunnerTest, StopRightAfterTriggerLetsTheRunFinish)
{
    startWorker();
    runner.trigger();
    task.entered.wait();
    std::thread releaser([this] { task.release.signal(); });
    EXPECT_TRUE(runner.stop());
    releaser.join();
    thread.join();
    EXPECT_EQ(1, task.runs);
    EXPECT_EQ(1, task.completed);
}

TEST_F(TaskRunnerTest, StopGivesUpOnARunThatDoesNotFinish)
{
    startWorker();
    runner.trigger();
    task.entered.wait();
    EXPECT_FALSE(runner.stop()); // the run is held at its gate for the whole second
    task.release.signal();
    // The timed-out stop did not cancel the run: it completes once released, and a repeated stop
    // succeeds.
    EXPECT_TRUE(runner.stop());
    thread.join();
    EXPECT_EQ(1, task.completed);
}

TEST_F(TaskRunnerTest, AWorkerWhoseStopTimedOutEndsAfterItsRunAndCanBeJoined)
{
    startWorker();
    runner.trigger();
    task.entered.wait();
    ASSERT_FALSE(runner.stop());
    task.release.signal();
    thread.join(); // no second stop: the worker sees the held mutex after its run
    EXPECT_EQ(1, task.completed);
    EXPECT_TRUE(runner.stop());

    // The runner still serves a new worker afterwards.
    startWorker();
    runOnce();
    EXPECT_EQ(2, task.completed);
}

TEST_F(TaskRunnerTest, StoppedRunnerRunsAgainOnANewThread)
{
    for (int round = 1; round <= 3; ++round) {
        startWorker();
        runOnce();
        runOnce();
        ASSERT_TRUE(runner.stop());
        thread.join();
        // Counts add up over the rounds: 2, 4, 6.
        EXPECT_EQ(2 * round, task.completed);
    }
}

} // namespace
