#pragma once

#include "apps/pebblewick/scenario/basetask.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {

class Scenario;

// A step of a cutscene script: queued on the director with the script clock,
// handed to the stage's scheduler by the director, repeated while the
// director loops.
class ScenarioTask : public Task<Scenario*>
{
public:
    ScenarioTask(Scenario* scenario, double time) : Task<Scenario*>(scenario), m_time(time) {}

    // Re-queues the task one loop later when the director loops, then
    // executes it.
    void run() final;
    // Called when a blocking task is released.
    virtual void abort() {}
    virtual void execute() = 0;
    // Whether clearing the director's scheduler drops the task.
    virtual bool isCancelable() const { return true; }

    double getTime() const { return m_time; }
    void setTime(double time) { m_time = time; }
    bool isBlocking() const { return m_blocking; }
    bool isAutoRelease() const { return m_autoRelease; }
    bool isDone() const { return m_done; }
    void setDone(bool done) { m_done = done; }
    bool isRunOnClear() const { return m_runOnClear; }

protected:
    // Script-clock stamp while queued, the absolute due time once handed over.
    double m_time;
    bool m_blocking = false;
    bool m_autoRelease = false;
    bool m_done = false;
    bool m_runOnClear = false;
};

using ScenarioTaskRefPtr = quarn::core::RefPtr<ScenarioTask>;

} // namespace quarn::pebblewick
