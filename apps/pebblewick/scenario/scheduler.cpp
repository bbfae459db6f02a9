#include "apps/pebblewick/scenario/scheduler.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <limits>
#include <typeinfo>
#include <utility>

#include "apps/pebblewick/scenario/releasestatusbubbletask.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick {

namespace {

// The single-precision 1e-5 the stage clocks are compared with.
constexpr double DUE_EPSILON = static_cast<double>(0.00001f);

} // namespace

Scheduler::Scheduler(Clock clock) : m_clock(std::move(clock)) {}

void Scheduler::addTask(BaseTask* task, double delay)
{
    if (!task)
        return;
    task->m_scheduler = this;
    task->m_dueTime = now() + delay;
    m_earliestDue = std::min(m_earliestDue, task->m_dueTime);
    BaseTaskRefPtr entry(task);
    // Added while an update runs: looked at in the pass after this one.
    if (m_updating)
        m_batch.push_back(entry);
    m_tasks.push_back(std::move(entry));
}

void Scheduler::update(double time, double)
{
    if (m_updating)
        return;
    const double threshold = time + DUE_EPSILON;
    // Most frames nothing is due: no need to look at every task then.
    if (!(threshold > m_earliestDue))
        return;
    // The batch holds its own references: a task removed by another one
    // stays alive until its pass ends. It starts with the tasks due now, in
    // order; tasks added meanwhile are appended, so the entries past
    // m_passEnd make up the next pass. It is a member so that its storage
    // outlives the update: a frame allocates nothing once it has grown.
    std::vector<BaseTaskRefPtr>& batch = m_batch;
    for (const BaseTaskRefPtr& task : m_tasks)
        if (threshold > task->getDueTime())
            batch.push_back(task);
    if (batch.empty()) {
        // Nothing due: remember when something will be, so that the frames
        // until then skip the look.
        double earliest = std::numeric_limits<double>::infinity();
        for (const BaseTaskRefPtr& task : m_tasks)
            earliest = std::min(earliest, task->getDueTime());
        m_earliestDue = earliest;
        return;
    }
    // Tasks that stay keep the bound unknown until a frame finds none due.
    m_earliestDue = -std::numeric_limits<double>::infinity();
    m_updating = true;
    m_passEnd = batch.size();
    int pass = 0;
    bool ranInPass = false;
    for (std::size_t index = 0; index < batch.size(); ++index) {
        if (index == m_passEnd) {
            // A pass that ran nothing added nothing either.
            if (!ranInPass)
                break;
            if (++pass == MAX_PASSES) {
                QUARN_LOG(LOG_WARNING) << "Scheduler: still running tasks after " << MAX_PASSES
                                       << " passes; the rest waits for the next update" << std::endl;
                break;
            }
            m_passEnd = batch.size();
            ranInPass = false;
        }
        if (!batch[index] || !(threshold > batch[index]->getDueTime()))
            continue;
        ranInPass = true;
        // The batch may grow while the task runs: keep no reference into
        // it. Its entry keeps the task alive until the update ends.
        BaseTask* task = batch[index].get();
        m_ran.push_back(task);
        runGuarded(*task);
    }
    m_updating = false;
    eraseRan(m_ran);
    m_ran.clear();
    batch.clear();
}

void Scheduler::runGuarded(BaseTask& task)
{
    // A task that throws must not rerun every frame, nor stop the ones
    // behind it.
    try {
        task.run();
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << "Scheduler: task " << typeid(task).name() << " failed: " << error.what()
                             << std::endl;
    } catch (...) {
        QUARN_LOG(LOG_ERROR) << "Scheduler: task " << typeid(task).name() << " failed" << std::endl;
    }
}

void Scheduler::eraseRan(const std::vector<BaseTask*>& ran)
{
    if (ran.empty())
        return;
    if (ran.size() == 1) {
        erase(ran.front());
        return;
    }
    // One sweep instead of a search per task keeps long chains linear. It
    // starts at the first task that ran, as nothing before it ran.
    for (BaseTask* task : ran)
        ++task->m_pendingErase;
    BaseTask* first = ran.front();
    auto start = std::find_if(m_tasks.begin(), m_tasks.end(),
                              [first](const BaseTaskRefPtr& entry) { return entry.get() == first; });
    if (start == m_tasks.end())
        start = m_tasks.begin();
    auto kept = std::remove_if(start, m_tasks.end(), [](const BaseTaskRefPtr& task) {
        if (task->m_pendingErase == 0)
            return false;
        --task->m_pendingErase;
        return true;
    });
    m_tasks.erase(kept, m_tasks.end());
    // Tasks taken out by others meanwhile leave no count behind.
    for (BaseTask* task : ran)
        task->m_pendingErase = 0;
}

void Scheduler::erase(BaseTask* task)
{
    auto found = std::find_if(m_tasks.begin(), m_tasks.end(),
                              [task](const BaseTaskRefPtr& entry) { return entry.get() == task; });
    if (found != m_tasks.end())
        m_tasks.erase(found);
}

void Scheduler::clear()
{
    m_tasks.clear();
    dropUnstarted([](BaseTask&) { return true; });
}

void Scheduler::removeStatusBubbleReleases() { removeTasksOf<ReleaseStatusBubbleTask>(); }

void Scheduler::dropUnstarted(const std::function<bool(BaseTask&)>& predicate)
{
    if (!m_updating)
        return;
    // Only the next pass's entries: the current one runs as it began.
    for (std::size_t index = m_passEnd; index < m_batch.size(); ++index)
        if (m_batch[index] && predicate(*m_batch[index]))
            m_batch[index] = BaseTaskRefPtr();
}

void Scheduler::removeTasksIf(const std::function<bool(BaseTask&)>& predicate)
{
    // The dropped tasks are let go only when the list is whole again, in
    // case one's going touches the scheduler.
    std::vector<BaseTaskRefPtr> dropped;
    removeTasksIf(predicate, dropped);
}

void Scheduler::removeTasksIf(const std::function<bool(BaseTask&)>& predicate, std::vector<BaseTaskRefPtr>& dropped)
{
    // One pass that keeps the order.
    std::size_t write = 0;
    for (std::size_t read = 0; read < m_tasks.size(); ++read) {
        if (predicate(*m_tasks[read])) {
            dropped.push_back(std::move(m_tasks[read]));
        } else {
            if (write != read)
                m_tasks[write] = std::move(m_tasks[read]);
            ++write;
        }
    }
    m_tasks.erase(m_tasks.begin() + static_cast<std::ptrdiff_t>(write), m_tasks.end());
    // A task taken out before its pass must not run in it.
    dropUnstarted(predicate);
}

} // namespace quarn::pebblewick
