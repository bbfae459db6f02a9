#include "quarn/threads/taskrunner.h"

#include <exception>
#include <utility>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/threads/task.h"

namespace quarn::threads {

TaskRunner::TaskRunner(Task* task) : m_task(task)
{
    m_stopMutex.enter();
    m_ownerHoldsStop = true;
}

TaskRunner::~TaskRunner()
{
    if (m_ownerHoldsStop)
        m_stopMutex.leave();
    m_task = nullptr;
}

void TaskRunner::run()
{
    // The worker may not begin before the owner has let go of the mutex once.
    m_stopMutex.enter();
    m_stopMutex.leave();
    m_state = TASK_WAITING;
    for (;;) {
        m_start.wait();
        // The state is settled before "started" is signalled, so the owner
        // never sees a released run as still waiting.
        if (!m_stopMutex.tryEnter()) {
            m_state = TASK_IDLE;
            m_started.signal();
            return;
        }
        m_stopMutex.leave();
        m_state = TASK_RUNNING;
        m_started.signal();
        runTask();
        // The owner may have given up on this run while it lasted (a stop
        // that timed out): then the worker ends now instead of waiting for a
        // release that never comes, so the thread can be joined. The state
        // is settled before "done", so a stop that gets "done" knows whether
        // the worker is still there to be woken.
        const bool goOn = m_stopMutex.tryEnter();
        if (goOn)
            m_stopMutex.leave();
        m_state = goOn ? TASK_WAITING : TASK_IDLE;
        m_done.signal();
        if (!goOn)
            return;
    }
}

void TaskRunner::runTask()
{
    // A failing task must not kill the worker: the owner would wait for "done"
    // forever. Its text is kept and reported on the owner's side.
    std::string failure;
    try {
        m_task->run();
        return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "Unknown exception in task";
    }
    std::lock_guard<std::mutex> lock(m_failureMutex);
    m_failure = std::move(failure);
}

void TaskRunner::throwTaskFailure()
{
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(m_failureMutex);
        failure = std::move(m_failure);
        m_failure.clear();
    }
    if (!failure.empty())
        QUARN_THROW(quarn::core::Exception, failure);
}

void TaskRunner::trigger()
{
    if (m_state == TASK_IDLE && m_ownerHoldsStop) {
        m_stopMutex.leave();
        m_ownerHoldsStop = false;
    }
    m_done.wait();
    try {
        throwTaskFailure();
    } catch (...) {
        m_done.signal();
        throw;
    }
    m_start.signal();
    m_started.wait();
}

bool TaskRunner::trigger(unsigned int milliseconds)
{
    if (m_state == TASK_IDLE && m_ownerHoldsStop) {
        m_stopMutex.leave();
        m_ownerHoldsStop = false;
    }
    if (!m_done.wait(milliseconds))
        return false;
    try {
        throwTaskFailure();
    } catch (...) {
        m_done.signal();
        throw;
    }
    m_start.signal();
    return m_started.wait(milliseconds);
}

bool TaskRunner::waitForTask(unsigned int milliseconds)
{
    if (!m_done.wait(milliseconds))
        return false;
    m_done.signal();
    throwTaskFailure();
    return true;
}

void TaskRunner::waitForTask()
{
    // "Done" is taken exactly while a run is in progress, so waiting on it
    // whatever the state neither misses a run nor blocks between runs.
    m_done.wait();
    m_done.signal();
    throwTaskFailure();
}

bool TaskRunner::stop()
{
    if (!m_ownerHoldsStop) {
        m_stopMutex.enter();
        m_ownerHoldsStop = true;
    }
    if (m_state == TASK_IDLE)
        return true;
    // Let a run in progress finish first; afterwards the worker is either
    // on its way to "start", so waking it cannot miss, or, having seen the
    // held mutex after its run, gone.
    if (!m_done.wait(1000)) {
        QUARN_LOG(LOG_WARNING) << "Task didn't finish" << std::endl;
        return false;
    }
    if (m_state != TASK_IDLE) {
        m_start.signal();
        m_started.wait();
    }
    m_start.reset();
    m_done.reset();
    QUARN_LOG(LOG_DEBUG) << "TaskRunner stopped" << std::endl;
    return true;
}

} // namespace quarn::threads
