#include "apps/pebblewick/scenario/scheduler.h"

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <utility>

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
    m_tasks.emplace_back(task);
    if (m_updating)
        m_fresh.emplace_back(task);
}

void Scheduler::update(double time, double)
{
    if (m_updating)
        return;
    m_updating = true;
    const double threshold = time + DUE_EPSILON;
    // The batches hold their own references: a task removed by another one
    // stays alive until its pass ends. The first holds the tasks due now, in
    // order; each is looked at again when its turn comes.
    std::vector<BaseTaskRefPtr> batch;
    for (const BaseTaskRefPtr& task : m_tasks)
        if (threshold > task->getDueTime())
            batch.push_back(task);
    std::vector<BaseTaskRefPtr> ran;
    m_fresh.clear();
    for (int pass = 0;; ++pass) {
        if (pass == MAX_PASSES) {
            QUARN_LOG(LOG_WARNING) << "Scheduler: still running tasks after " << MAX_PASSES
                                   << " passes; the rest waits for the next update" << std::endl;
            break;
        }
        if (!runPass(batch, threshold, ran))
            break;
        batch.swap(m_fresh);
        m_fresh.clear();
    }
    m_fresh.clear();
    m_updating = false;
    eraseRan(ran);
}

bool Scheduler::runPass(std::vector<BaseTaskRefPtr>& batch, double threshold, std::vector<BaseTaskRefPtr>& ran)
{
    bool any = false;
    for (BaseTaskRefPtr& entry : batch) {
        if (!(threshold > entry->getDueTime()))
            continue;
        any = true;
        ran.push_back(std::move(entry));
        BaseTask* task = ran.back().get();
        // A task that throws must not rerun every frame, nor stop the ones
        // behind it.
        try {
            task->run();
        } catch (const std::exception& error) {
            QUARN_LOG(LOG_ERROR) << "Scheduler: task " << typeid(*task).name() << " failed: " << error.what()
                                 << std::endl;
        } catch (...) {
            QUARN_LOG(LOG_ERROR) << "Scheduler: task " << typeid(*task).name() << " failed" << std::endl;
        }
    }
    return any;
}

void Scheduler::eraseRan(const std::vector<BaseTaskRefPtr>& ran)
{
    if (ran.empty())
        return;
    if (ran.size() == 1) {
        erase(ran.front().get());
        return;
    }
    // One sweep instead of a search per task keeps long chains linear. It
    // starts at the first task that ran, as nothing before it ran.
    for (const BaseTaskRefPtr& task : ran)
        ++task->m_pendingErase;
    BaseTask* first = ran.front().get();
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
    for (const BaseTaskRefPtr& task : ran)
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
    m_fresh.clear();
}

void Scheduler::removeTasksIf(const std::function<bool(BaseTask&)>& predicate)
{
    const std::vector<BaseTaskRefPtr> snapshot = m_tasks;
    for (const BaseTaskRefPtr& task : snapshot)
        if (predicate(*task))
            erase(task.get());
    // A task taken out before its pass must not run in it.
    std::erase_if(m_fresh, [&predicate](const BaseTaskRefPtr& task) { return predicate(*task); });
}

} // namespace quarn::pebblewick
