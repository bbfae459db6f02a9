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

    explicit Scheduler(Clock clock);

    // Due at the clock's time + delay; appended.
    void addTask(BaseTask* task, double delay);
    // Runs and removes every task due by the time given.
    void update(double time, double step) override;
    // Drops every task without running it.
    void clear();

    const std::vector<BaseTaskRefPtr>& getTasks() const { return m_tasks; }

private:
    Clock m_clock;
    std::vector<BaseTaskRefPtr> m_tasks;
};

using SchedulerRefPtr = quarn::core::RefPtr<Scheduler>;

} // namespace quarn::pebblewick
