#pragma once
// Handing an empty task to a worker thread and waiting for it: the bare
// task runner underneath the physics updater's per-frame hand-over.
#include <benchmark/benchmark.h>

#include "quarn/threads/task.h"
#include "quarn/threads/taskrunner.h"
#include "quarn/threads/thread.h"

namespace quarn::bench {

struct EmptyTask : threads::Task
{
    void run() override { benchmark::ClobberMemory(); }
};

inline void runTaskRoundTrips(benchmark::State& state)
{
    EmptyTask task;
    threads::TaskRunner runner(&task);
    threads::Thread thread("physics");
    thread.start(&runner);
    for (auto _ : state) {
        runner.trigger();
        runner.waitForTask();
    }
    runner.stop();
    thread.join();
}

} // namespace quarn::bench
