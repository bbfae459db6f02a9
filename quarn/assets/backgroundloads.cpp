#include "quarn/assets/backgroundloads.h"

#include <utility>

#include "quarn/core/logger.h"
#include "quarn/threads/task.h"
#include "quarn/threads/taskrunner.h"
#include "quarn/threads/thread.h"

namespace quarn::assets {

void BackgroundLoads::Job::runOnce()
{
    int waiting = STATE_WAITING;
    if (!m_state.compare_exchange_strong(waiting, STATE_RUNNING, std::memory_order_acq_rel))
        return;
    {
        const ScriptFileRule::Scope rule(m_fileRule);
        runImpl();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state.store(STATE_FINISHED, std::memory_order_release);
    }
    m_finished.notify_all();
}

void BackgroundLoads::Job::finish()
{
    runOnce();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [this] { return isFinished(); });
}

// The jobs handed to the worker for one run. The main thread touches them
// only between runs, so the worker never drops the last reference to one.
class BackgroundLoads::Batch : public quarn::threads::Task
{
public:
    void run() override
    {
        for (const std::shared_ptr<Job>& job : jobs)
            job->runOnce();
    }

    std::vector<std::shared_ptr<Job>> jobs;
};

BackgroundLoads::BackgroundLoads() : m_batch(std::make_unique<Batch>()) {}

BackgroundLoads::~BackgroundLoads()
{
    if (!m_thread)
        return;
    try {
        m_runner->waitForTask();
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_WARNING) << "Background load failed: " << error.what() << std::endl;
    }
    m_runner->stop();
    try {
        m_thread->join();
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_WARNING) << "Background loads ended with: " << error.what() << std::endl;
    }
}

void BackgroundLoads::add(std::shared_ptr<Job> job)
{
    if (job)
        m_added.push_back(std::move(job));
}

void BackgroundLoads::poll()
{
    if (m_thread && !m_runner->waitForTask(0))
        return;
    m_batch->jobs.clear();
    if (m_added.empty())
        return;
    m_batch->jobs = std::move(m_added);
    m_added.clear();
    // Started with the first work: a worker that never ran could not be stopped.
    if (!m_thread) {
        m_runner = std::make_unique<quarn::threads::TaskRunner>(m_batch.get());
        m_thread = std::make_unique<quarn::threads::Thread>("resource loads");
        m_thread->start(m_runner.get());
    }
    m_runner->trigger();
}

} // namespace quarn::assets
