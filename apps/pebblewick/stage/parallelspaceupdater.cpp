/*
 * Steps a physics space once per update, either on the calling thread or on a worker that update
 * releases and join waits for. Both ways run through one shared StepState, which holds the space
 * and adapts its step interval to the load. When the worker does not take or finish a step in
 * time, the updater returns to serial stepping. A worker that will not stop is moved to a list of
 * abandoned workers, which later calls clear as their steps end.
 */
#include "apps/pebblewick/stage/parallelspaceupdater.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <vector>

#include "apps/pebblewick/stage/stage.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/stats/cpuclock.h"
#include "quarn/core/stats/profiler.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/threads/taskrunner.h"
#include "quarn/threads/thread.h"

namespace quarn::pebblewick {

// What a step needs, shared with the worker: the space (held), the times the
// frame released, and a lock so that two steps never run at once.
class ParallelSpaceUpdater::StepState
{
public:
    explicit StepState(quarn::physics::Space* space) : m_space(space) {}

    // Runs a step unless another (an abandoned worker's) still does; false then.
    bool step(double frameTime, double deltaTime, bool parallel)
    {
        // Tries the lock without waiting, so a hung worker cannot block the main thread here; the
        // step is skipped instead.
        std::unique_lock<std::timed_mutex> lock(m_stepping, std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        const std::int64_t start = quarn::core::readCpuTicks();
        quarn::physics::Space* space = m_space.get();
        if (space) {
            // The previous step's duration stands in for this one's, which is not known until the
            // step is over.
            const double target = targetInterval(deltaTime, m_lastStepDuration.load(), parallel);
            const double current = space->getStepInterval();
            const double next = nextInterval(current, target);
            // nextInterval hands back current itself when the change is too small, so this exact
            // comparison is reliable.
            if (next != current)
                space->setStepInterval(next);
            space->simulate(frameTime, deltaTime);
        }
        m_lastStepDuration = quarn::core::cpuTicksToSeconds(quarn::core::readCpuTicks() - start);
        return true;
    }

    double lastStepDuration() const { return m_lastStepDuration.load(); }

    // Written by the main thread before each release, read by the worker
    // after it: the semaphores order the two.
    double m_frameTime = 0.0;
    double m_deltaTime = 0.0;
    bool m_parallel = false;

private:
    quarn::physics::SpaceRefPtr m_space;
    std::timed_mutex m_stepping;
    // Atomic because lastStepDuration reads it without taking the lock, possibly while a worker is
    // storing a new value.
    std::atomic<double> m_lastStepDuration{0.0};
};

// The worker thread with its runner; it keeps the step state alive.
class ParallelSpaceUpdater::Worker : public quarn::threads::Task
{
public:
    explicit Worker(std::shared_ptr<StepState> state)
        : m_state(std::move(state)), m_runner(std::make_unique<quarn::threads::TaskRunner>(this)),
          m_thread(std::make_unique<quarn::threads::Thread>("physics"))
    {
    }
    ~Worker() override
    {
        // Only reached once the worker has left its loop or never started.
        m_thread.reset();
        // The runner goes after the thread, which was started with a pointer to it.
        m_runner.reset();
    }

    void run() override { m_state->step(m_state->m_frameTime, m_state->m_deltaTime, true); }

    quarn::threads::TaskRunner& runner() { return *m_runner; }
    quarn::threads::Thread& thread() { return *m_thread; }
    bool isStepping() const { return m_runner->getState() == quarn::threads::TaskRunner::TASK_RUNNING; }

private:
    std::shared_ptr<StepState> m_state;
    std::unique_ptr<quarn::threads::TaskRunner> m_runner;
    std::unique_ptr<quarn::threads::Thread> m_thread;
};

namespace {

// Workers whose stop timed out: still stepping, or hung. Main thread only.
std::vector<std::unique_ptr<ParallelSpaceUpdater::Worker>>& graveyard()
{
    // Allocated once and never freed, so program exit runs no destructor on a worker that may
    // still be stepping.
    static auto* workers = new std::vector<std::unique_ptr<ParallelSpaceUpdater::Worker>>();
    return *workers;
}

// Ends the abandoned workers whose step has finished; never waits long.
void reapWorkers()
{
    auto& workers = graveyard();
    for (auto it = workers.begin(); it != workers.end();) {
        ParallelSpaceUpdater::Worker& worker = **it;
        if (worker.isStepping()) {
            ++it;
            continue;
        }
        try {
            // A worker that does not stop in time stays in the list and is tried again on the next
            // call.
            if (!worker.runner().stop()) {
                ++it;
                continue;
            }
            worker.thread().join();
        } catch (const std::exception& error) {
            QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
        }
        it = workers.erase(it);
    }
}

} // namespace

ParallelSpaceUpdater::ParallelSpaceUpdater(Stage* level, quarn::physics::Space* space)
    : m_level(level), m_state(std::make_shared<StepState>(space)), m_worker(std::make_unique<Worker>(m_state))
{
}

ParallelSpaceUpdater::~ParallelSpaceUpdater()
{
    try {
        stopThread();
        // Destroying a worker whose thread still runs would take the runner away from under it, so
        // such a worker is abandoned instead.
        if (m_worker && m_worker->thread().isRunning())
            abandonWorker();
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
    }
    m_worker.reset();
    m_level = nullptr;
    reapWorkers();
}

std::size_t ParallelSpaceUpdater::abandonedWorkers()
{
    reapWorkers();
    return graveyard().size();
}

// Picks the longer interval of 0.02 when both frame and step are slow, else 1/150. With a frame of
// 0.04 and a last step of 0.02, serial mode gives 0.02, but parallel mode keeps 1/150, because
// there the step must exceed 0.75 * 0.04 = 0.03.
double ParallelSpaceUpdater::targetInterval(double deltaTime, double lastStepDuration, bool parallel)
{
    double target = 1.0 / 150.0;
    if (deltaTime > 1.0 / 30.0 && lastStepDuration > static_cast<double>(0.01f) &&
        (!parallel || lastStepDuration > 0.75 * deltaTime))
        target = 0.02;
    return target;
}

// Moves a tenth of the way to the target, which smooths out single slow frames. From 1/150 towards
// 0.02 the first result is 0.008. Changes of 0.00001 or less are dropped, so the interval settles
// about 0.0001 short of the target.
double ParallelSpaceUpdater::nextInterval(double current, double target)
{
    const double next = static_cast<double>(0.9f) * current + static_cast<double>(0.1f) * target;
    const double difference = next > current ? next - current : current - next;
    return difference > static_cast<double>(0.00001f) ? next : current;
}

void ParallelSpaceUpdater::run()
{
    // The result is ignored: if an abandoned worker still holds the lock, this frame passes
    // without a step. Without a level both times are zero.
    m_state->step(m_level ? m_level->getFrameTime() : 0.0, m_level ? m_level->getDeltaTime() : 0.0, m_parallel);
}

bool ParallelSpaceUpdater::isThreadRunning() const
{
    return m_worker && m_worker->thread().isRunning();
}

double ParallelSpaceUpdater::getLastStepDuration() const
{
    return m_state->lastStepDuration();
}

void ParallelSpaceUpdater::update(double, double)
{
    reapWorkers();
    if (!m_parallel) {
        run();
        return;
    }
    // abandonWorker leaves m_worker null, so a new one may have to be built on the same state.
    if (!m_worker)
        m_worker = std::make_unique<Worker>(m_state);
    if (!m_worker->thread().isRunning()) {
        QUARN_LOG(LOG_INFO) << "Starting thread '" << m_worker->thread().getName() << "'" << std::endl;
        m_worker->thread().start(&m_worker->runner());
    }
    try {
        handOver();
    } catch (const std::exception&) {
        // The step is not repeated on this thread after a failure; serial stepping begins with the
        // next update.
        QUARN_LOG(LOG_INFO) << "Parallel update failed, going back to sequential!" << std::endl;
        if (m_parallel)
            fallBackToSerial();
    }
}

void ParallelSpaceUpdater::handOver()
{
    if (m_failNextHandOver) {
        // Cleared before the throw, so the flag forces a single failure and later hand-overs go
        // ahead.
        m_failNextHandOver = false;
        QUARN_THROW(quarn::core::Exception, "Hand-over failed");
    }
    // The step takes the times of the frame that releases it.
    m_state->m_frameTime = m_level ? m_level->getFrameTime() : 0.0;
    m_state->m_deltaTime = m_level ? m_level->getDeltaTime() : 0.0;
    m_state->m_parallel = true;
    if (!m_worker->runner().trigger(WAIT_MILLISECONDS))
        QUARN_THROW(quarn::core::Exception, "The physics thread did not take its step");
}

void ParallelSpaceUpdater::fallBackToSerial()
{
    // Must run while m_parallel is still true, since stopThread returns at once in serial mode.
    stopThread();
    if (m_worker && m_worker->thread().isRunning())
        abandonWorker();
    quarn::core::Profiler::instance().setEnabled(true);
    quarn::core::Statistics::instance().setDeferred(false);
    m_parallel = false;
}

void ParallelSpaceUpdater::abandonWorker()
{
    QUARN_LOG(LOG_WARNING) << "Physics thread left running until its step ends" << std::endl;
    // Moving the worker out keeps its runner and thread alive for the step in progress and leaves
    // m_worker null.
    graveyard().push_back(std::move(m_worker));
}

void ParallelSpaceUpdater::join()
{
    if (!m_parallel || !m_worker || !m_worker->thread().isRunning())
        return;
    bool finished = false;
    try {
        finished = m_worker->runner().waitForTask(WAIT_MILLISECONDS);
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
        // An error counts as a finished step: it is logged and parallel stepping goes on. Only a
        // timeout leads back to serial mode.
        finished = true;
    }
    if (!finished) {
        QUARN_LOG(LOG_WARNING) << "Physics step didn't finish, going back to sequential!" << std::endl;
        fallBackToSerial();
        return;
    }
    // Statistics are deferred in parallel mode; they are flushed here, once the worker has
    // finished its step.
    quarn::core::Statistics::instance().flush();
}

void ParallelSpaceUpdater::setParallel(bool parallel)
{
    if (parallel == m_parallel)
        return;
    // Stops the thread under the old mode, before the flag changes. Switching to parallel starts
    // no thread here; the next update does that.
    stopThread();
    quarn::core::Profiler::instance().setEnabled(!parallel);
    quarn::core::Statistics::instance().setDeferred(parallel);
    m_parallel = parallel;
}

void ParallelSpaceUpdater::stopThread()
{
    if (!m_parallel || !m_worker || !m_worker->thread().isRunning())
        return;
    QUARN_LOG(LOG_INFO) << "Stopping thread '" << m_worker->thread().getName() << "'" << std::endl;
    try {
        if (!m_worker->runner().stop()) {
            // Still stepping: it keeps the space and finishes on its own.
            abandonWorker();
            // The replacement is not started yet and shares m_state with the abandoned worker.
            // Should it run while the old step is still going, the lock in step makes it skip its
            // turn.
            m_worker = std::make_unique<Worker>(m_state);
            return;
        }
        m_worker->thread().join();
        QUARN_LOG(LOG_DEBUG) << "Thread stopped" << std::endl;
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
        if (m_worker->thread().isRunning())
            abandonWorker();
        m_worker = std::make_unique<Worker>(m_state);
    }
}

} // namespace quarn::pebblewick
