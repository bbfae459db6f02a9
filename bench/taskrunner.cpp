// Cost of handing one step to a worker thread and waiting for it, as the
// physics updater does every frame, and of the primitives underneath.
#include <benchmark/benchmark.h>

#include "quarn/core/system/platform.h"
#include "quarn/threads/lock.h"
#include "quarn/threads/semaphore.h"
#include "quarn/threads/task.h"
#include "quarn/threads/taskrunner.h"
#include "quarn/threads/thread.h"
#include "bench/taskroundtrip.h"

namespace {

void BM_TaskRunnerRoundTrip(benchmark::State& state)
{
    quarn::bench::runTaskRoundTrips(state);
}
BENCHMARK(BM_TaskRunnerRoundTrip);

void BM_SemaphoreSignalWait(benchmark::State& state)
{
    quarn::threads::Semaphore semaphore(0);
    for (auto _ : state) {
        semaphore.signal();
        semaphore.wait();
    }
}
BENCHMARK(BM_SemaphoreSignalWait);

void BM_LockUncontended(benchmark::State& state)
{
    quarn::threads::Mutex mutex;
    for (auto _ : state) {
        quarn::threads::Lock lock(mutex);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LockUncontended);

void BM_PlatformTime(benchmark::State& state)
{
    quarn::system::Platform& platform = quarn::system::Platform::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform.time());
}
BENCHMARK(BM_PlatformTime);

} // namespace

BENCHMARK_MAIN();
