#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "apps/pebblewick/scenario/basetask.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"

namespace quarn::pebblewick {

// The timed tasks of one stage. Due times are read off the stage's clock,
// which the scheduler is given as a function so that it needs nothing else
// of the stage.
class Scheduler : public quarn::core::Updateable, public quarn::core::RefCounted
{
public:
    using Clock = std::function<double()>;

    // A task chain that keeps scheduling successors at delay 0 would hold
    // the frame forever; after this many passes the rest waits a frame.
    static constexpr int MAX_PASSES = 1000;

    explicit Scheduler(Clock clock);

    // Due at the clock's time + delay; appended. A negative delay runs the
    // task in the next pass.
    void addTask(BaseTask* task, double delay);
    // Runs every task due by the time given, in the order they were added,
    // pass after pass until a pass runs none; tasks added by a running task
    // run in the same update when due. A task that throws is logged and
    // dropped like one that ran. The tasks that ran leave the list when the
    // update ends.
    void update(double time, double step) override;
    // Drops every task without running it.
    void clear();
    // Drops every task the predicate accepts, keeping the others in order.
    void removeTasksIf(const std::function<bool(BaseTask&)>& predicate);
    // The same, but the dropped tasks are appended in their order to the
    // list given rather than let go: the caller decides when they go.
    void removeTasksIf(const std::function<bool(BaseTask&)>& predicate, std::vector<BaseTaskRefPtr>& dropped);
    // Drops every task of the class given (or derived from it).
    template <typename T>
    void removeTasksOf()
    {
        removeTasksIf([](BaseTask& task) { return dynamic_cast<T*>(&task) != nullptr; });
    }
    // Drops the pending releases of status bubbles, before a new status
    // bubble shows, so that none of them hides it early.
    void removeStatusBubbleReleases();

    const std::vector<BaseTaskRefPtr>& getTasks() const { return m_tasks; }
    double now() const { return m_clock ? m_clock() : 0.0; }

    // Runs one task; what it throws is logged.
    static void runGuarded(BaseTask& task);

private:
    // While an update runs: takes out of the next pass the tasks the
    // predicate accepts.
    void dropUnstarted(const std::function<bool(BaseTask&)>& predicate);
    // Takes out the first occurrence of each task that ran, once per run.
    void eraseRan(const std::vector<BaseTask*>& ran);
    void erase(BaseTask* task);

    Clock m_clock;
    std::vector<BaseTaskRefPtr> m_tasks;
    // While an update runs: the due tasks of the current pass, then those
    // added since it began (from m_passEnd on), which are the only ones that
    // can be newly due in the next pass, as the update's time and the other
    // tasks' due times stay as they are; and the tasks that ran.
    std::vector<BaseTaskRefPtr> m_batch;
    std::size_t m_passEnd = 0;
    std::vector<BaseTask*> m_ran;
    bool m_updating = false;
    // No task is due before this time (a lower bound: taken-out tasks may
    // have held it).
    double m_earliestDue = std::numeric_limits<double>::infinity();
};

using SchedulerRefPtr = quarn::core::RefPtr<Scheduler>;

} // namespace quarn::pebblewick
