#include "apps/pebblewick/scenario/scheduler.h"

#include <utility>

namespace quarn::pebblewick {

Scheduler::Scheduler(Clock clock) : m_clock(std::move(clock)) {}

void Scheduler::addTask(BaseTask* task, double delay)
{
    if (!task)
        return;
    task->m_scheduler = this;
    task->m_dueTime = (m_clock ? m_clock() : 0.0) + delay;
    m_tasks.emplace_back(task);
}

void Scheduler::update(double time, double)
{
    // A snapshot: tasks added by a running task wait for the next update.
    std::vector<BaseTaskRefPtr> due;
    for (auto it = m_tasks.begin(); it != m_tasks.end();) {
        if ((*it)->getDueTime() < time + 0.00001) {
            due.push_back(*it);
            it = m_tasks.erase(it);
        } else {
            ++it;
        }
    }
    for (const BaseTaskRefPtr& task : due)
        task->run();
}

void Scheduler::clear()
{
    m_tasks.clear();
}

} // namespace quarn::pebblewick
