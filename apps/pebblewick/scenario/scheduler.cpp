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
}

void Scheduler::update(double time, double)
{
    for (int pass = 0; pass < MAX_PASSES; ++pass)
        if (runPass(time) == 0)
            return;
    QUARN_LOG(LOG_WARNING) << "Scheduler: still running tasks after " << MAX_PASSES
                           << " passes; the rest waits for the next update" << std::endl;
}

int Scheduler::runPass(double time)
{
    // The snapshot holds its own references: a task removed by another one
    // stays alive until the pass ends.
    const std::vector<BaseTaskRefPtr> snapshot = m_tasks;
    const double threshold = time + DUE_EPSILON;
    std::vector<BaseTask*> ran;
    for (const BaseTaskRefPtr& task : snapshot) {
        if (!(threshold > task->getDueTime()))
            continue;
        ran.push_back(task.get());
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
    for (BaseTask* task : ran)
        erase(task);
    return static_cast<int>(ran.size());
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
}

void Scheduler::removeTasksIf(const std::function<bool(BaseTask&)>& predicate)
{
    const std::vector<BaseTaskRefPtr> snapshot = m_tasks;
    for (const BaseTaskRefPtr& task : snapshot)
        if (predicate(*task))
            erase(task.get());
}

} // namespace quarn::pebblewick
