#pragma once

#include <functional>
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
    // Drops every task of the class given (or derived from it).
    template <typename T>
    void removeTasksOf()
    {
        removeTasksIf([](BaseTask& task) { return dynamic_cast<T*>(&task) != nullptr; });
    }

    const std::vector<BaseTaskRefPtr>& getTasks() const { return m_tasks; }
    double now() const { return m_clock ? m_clock() : 0.0; }

private:
    // Runs the due tasks of the batch; whether any ran.
    // The batch's due entries move over to the tasks that ran.
    bool runPass(std::vector<BaseTaskRefPtr>& batch, double threshold, std::vector<BaseTaskRefPtr>& ran);
    // Takes out the first occurrence of each task that ran, once per run.
    void eraseRan(const std::vector<BaseTaskRefPtr>& ran);
    void erase(BaseTask* task);

    Clock m_clock;
    std::vector<BaseTaskRefPtr> m_tasks;
    // While an update runs: the tasks added since its current pass began.
    // Only they can be newly due in the next pass, as the update's time and
    // the other tasks' due times stay as they are.
    std::vector<BaseTaskRefPtr> m_fresh;
    bool m_updating = false;
};

using SchedulerRefPtr = quarn::core::RefPtr<Scheduler>;

} // namespace quarn::pebblewick
