#pragma once

namespace quarn::threads {

// One unit of work, run again and again by a TaskRunner.
class Task
{
public:
    virtual ~Task() = default;
    virtual void run() = 0;
};

// Base of long-running work items; does nothing unless a subclass says what.
class HeavyTask : public Task
{
public:
    void run() override {}
};

} // namespace quarn::threads
