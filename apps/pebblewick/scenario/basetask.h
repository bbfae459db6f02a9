#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {

class Scheduler;

// Something to be done once at a time of a stage's clock, handed to the
// stage's scheduler with a delay.
class BaseTask : public quarn::core::RefCounted
{
public:
    virtual void run() = 0;

    double getDueTime() const { return m_dueTime; }
    Scheduler* getScheduler() const { return m_scheduler; }

private:
    friend class Scheduler;
    double m_dueTime = 0.0;
    Scheduler* m_scheduler = nullptr;
    // Runs in the current update whose entries are still to be taken out.
    int m_pendingErase = 0;
};

using BaseTaskRefPtr = quarn::core::RefPtr<BaseTask>;

// A task that acts on one target: the director, a node, a pop-up text ...
template <typename T>
class Task : public BaseTask
{
public:
    explicit Task(T target) : m_target(target) {}

    const T& getTarget() const { return m_target; }

protected:
    T m_target;
};

} // namespace quarn::pebblewick
