#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "quarn/threads/mutex.h"
#include "quarn/threads/runnable.h"
#include "quarn/threads/semaphore.h"

namespace quarn::threads {

class Task;

// Runs one task on a worker thread again and again, each run released by the
// owner: the owner waits for "done", signals "start" and waits for "started".
// The stop mutex, held by the owner, tells the worker to leave its loop.
// Construct, trigger, stop and destroy on one thread; run() is given to a
// Thread as its runnable.
class TaskRunner : public Runnable
{
public:
    enum State { TASK_IDLE = 0, TASK_WAITING = 1, TASK_RUNNING = 2 };

    explicit TaskRunner(Task* task);
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;
    ~TaskRunner() override;

    // The worker loop.
    void run() override;

    // Releases one run once the previous one has finished; returns when the
    // worker has taken it. Throws the text of an earlier run's exception.
    void trigger();
    // trigger, giving up when the previous run has not finished, or the
    // worker has not taken the new one, within the time given: false then.
    // After a time-out on the taking side the runner is unusable; stop it.
    bool trigger(unsigned int milliseconds);
    // Returns once no run is in progress; throws the text of a run's exception.
    void waitForTask();
    // waitForTask for at most the time given; false when the run goes on.
    bool waitForTask(unsigned int milliseconds);
    // Makes the worker leave its loop, waiting up to a second for a run in
    // progress; false when it did not finish (the runner stays stopped).
    bool stop();

    int getState() const { return m_state.load(); }

private:
    void runTask();
    void throwTaskFailure();

    std::atomic<int> m_state{TASK_IDLE};
    Task* m_task;
    Semaphore m_start{0};
    Semaphore m_started{0};
    Semaphore m_done{1};
    Mutex m_stopMutex;
    // Only the owner thread touches this: whether it holds the stop mutex.
    bool m_ownerHoldsStop = false;
    std::mutex m_failureMutex;
    std::string m_failure;
};

} // namespace quarn::threads
