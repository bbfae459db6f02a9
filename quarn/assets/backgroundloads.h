#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "quarn/assets/scriptfilerule.h"

namespace quarn::threads {
class TaskRunner;
class Thread;
}

namespace quarn::assets {

// The part of loading resources that needs neither the main thread nor the
// display (decoding a file already read into memory), run on one worker
// thread in the order it was added, so that the main thread only finishes
// each load. Used from the main thread only; the jobs run on the worker.
class BackgroundLoads
{
public:
    // One piece of work. It runs once: on the worker, or on the thread that
    // needs it done before the worker got to it, under the file rule of the
    // script call it was made in, if any.
    class Job
    {
    public:
        Job() = default;
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        virtual ~Job() = default;

        bool isFinished() const { return m_state.load(std::memory_order_acquire) == STATE_FINISHED; }
        // Returns once the work is done, doing it here when no thread has begun it.
        void finish();

    protected:
        // Must not throw: a failure is kept for the main thread to see.
        virtual void runImpl() = 0;

    private:
        friend class BackgroundLoads;
        enum State : int
        {
            STATE_WAITING,
            STATE_RUNNING,
            STATE_FINISHED
        };
        // Runs the work unless another thread has begun it.
        void runOnce();

        std::atomic<int> m_state{STATE_WAITING};
        const ScriptFileRule::Check m_fileRule = ScriptFileRule::current();
        std::mutex m_mutex;
        std::condition_variable m_finished;
    };

    BackgroundLoads();
    // Waits for the worker's run in progress; jobs it has not begun are left
    // to whoever finishes them.
    ~BackgroundLoads();
    BackgroundLoads(const BackgroundLoads&) = delete;
    BackgroundLoads& operator=(const BackgroundLoads&) = delete;

    void add(std::shared_ptr<Job> job);
    // Hands the worker the jobs added since its last run, once that run is
    // over; never waits.
    void poll();

private:
    class Batch;

    std::vector<std::shared_ptr<Job>> m_added;
    std::unique_ptr<Batch> m_batch;
    std::unique_ptr<quarn::threads::TaskRunner> m_runner;
    std::unique_ptr<quarn::threads::Thread> m_thread;
};

} // namespace quarn::assets
