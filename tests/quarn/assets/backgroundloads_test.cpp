/*
 * Drives the background loader with jobs that can be held and observed. A job is added, handed to
 * the worker by poll(), and run there, or run by the thread that calls finish() if the worker has
 * not begun it. Closing a job's gate stops the worker at a known point, so a test can act while a
 * run is surely in progress.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "quarn/assets/backgroundloads.h"

namespace quarn::assets::test {

namespace {

// Notes the thread it ran on and its place among all runs; a gated job
// holds its thread until opened.
class NotingJob : public BackgroundLoads::Job
{
public:
    // The job keeps references to the vector and the mutex, so both must outlive it. The tests
    // declare them ahead of the loads, which are therefore destroyed first.
    NotingJob(int index, std::vector<int>& order, std::mutex& mutex) : m_index(index), m_order(order), m_mutex(mutex)
    {
    }

    void open() { m_open = true; }
    // Has to be called before the job is handed over, since jobs start out open and the worker
    // could otherwise run straight through.
    void gate() { m_open = false; }
    bool hasStarted() const { return m_started; }

    // This and the run count are plain fields written by the running thread. Read them only once
    // isFinished() is true or finish() has returned.
    std::thread::id ranOn;
    int runs = 0;

protected:
    void runImpl() override
    {
        // Set before the wait, so that a test can tell that the worker is inside a job that is
        // still gated.
        m_started = true;
        while (!m_open)
            std::this_thread::yield();
        ranOn = std::this_thread::get_id();
        ++runs;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_order.push_back(m_index);
    }

private:
    int m_index;
    std::vector<int>& m_order;
    std::mutex& m_mutex;
    std::atomic<bool> m_open{true};
    std::atomic<bool> m_started{false};
};

// Gives up silently after ten seconds, so a caller that depends on the condition must check it
// afterwards.
void waitUntil(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

TEST(BackgroundLoadsTest, RunsTheJobsOnTheWorkerInTheOrderAdded)
{
    std::vector<int> order;
    std::mutex mutex;
    std::vector<std::shared_ptr<NotingJob>> jobs;
    BackgroundLoads loads;
    for (int i = 0; i < 5; ++i) {
        jobs.push_back(std::make_shared<NotingJob>(i, order, mutex));
        loads.add(jobs.back());
    }
    EXPECT_FALSE(jobs[0]->isFinished()) << "nothing runs before the worker is handed the jobs";
    loads.poll();
    // Waiting for the last job is enough, because jobs run in the order they were added.
    waitUntil([&] { return jobs.back()->isFinished(); });
    for (const auto& job : jobs) {
        EXPECT_TRUE(job->isFinished());
        EXPECT_NE(std::this_thread::get_id(), job->ranOn);
        EXPECT_EQ(1, job->runs);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), order);
}

TEST(BackgroundLoadsTest, JobsAddedDuringARunWaitForTheNextPoll)
{
    std::vector<int> order;
    std::mutex mutex;
    BackgroundLoads loads;
    auto first = std::make_shared<NotingJob>(1, order, mutex);
    auto second = std::make_shared<NotingJob>(2, order, mutex);
    first->gate();
    loads.add(first);
    loads.poll();
    waitUntil([&] { return first->hasStarted(); });
    loads.add(second);
    loads.poll(); // the worker is busy: returns at once, handing nothing
    first->open();
    waitUntil([&] { return first->isFinished(); });
    // Leaves the worker time to take the second job on its own, which it must not do.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(second->isFinished());
    // Polls repeatedly because the worker may still count as busy just after the first job is
    // finished, and a poll then hands over nothing.
    waitUntil([&] {
        loads.poll();
        return second->isFinished();
    });
    EXPECT_EQ((std::vector<int>{1, 2}), order);
}

TEST(BackgroundLoadsTest, FinishingAJobTheWorkerHasNotBegunRunsItOnTheCaller)
{
    std::vector<int> order;
    std::mutex mutex;
    auto job = std::make_shared<NotingJob>(1, order, mutex);
    {
        // The inner scope destroys the loads before finish() is called; the test's own pointer
        // keeps the job alive.
        BackgroundLoads loads;
        loads.add(job);
    }
    // The loads are gone with the job never handed over.
    job->finish();
    EXPECT_TRUE(job->isFinished());
    EXPECT_EQ(std::this_thread::get_id(), job->ranOn);
    // A second finish() on a finished job must not run it again.
    job->finish();
    EXPECT_EQ(1, job->runs);
}

TEST(BackgroundLoadsTest, FinishingAJobTheWorkerRunsWaitsForIt)
{
    std::vector<int> order;
    std::mutex mutex;
    BackgroundLoads loads;
    auto job = std::make_shared<NotingJob>(1, order, mutex);
    job->gate();
    loads.add(job);
    loads.poll();
    waitUntil([&] { return job->hasStarted(); });
    // A separate thread has to open the gate, since finish() blocks this one until the job is
    // done. The delay lets finish() begin its wait while the job is still held.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        job->open();
    });
    job->finish();
    // A std::thread that is still joinable when destroyed ends the program.
    opener.join();
    EXPECT_TRUE(job->isFinished());
    EXPECT_NE(std::this_thread::get_id(), job->ranOn);
    EXPECT_EQ(1, job->runs);
}

} // namespace quarn::assets::test
