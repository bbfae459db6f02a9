// Per-frame costs of the core services: pool blocks against the heap, a
// profiler frame, a statistics value, a pacemaker update, a buffer resize and
// a log statement of a level nobody listens to.
#include <benchmark/benchmark.h>

#include <vector>

#include "quarn/core/logger.h"
#include "quarn/core/memory/blockpool.h"
#include "quarn/core/memory/buffert.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/stats/profiler.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/core/stats/statrecorder.h"

namespace {

// Measures small services that run every frame, each in a benchmark of its own that does its setup
// before the timed loop. The pool and heap benchmarks handle the same number of these items in the
// same order, so their item rates can be compared directly. The others time a single call or a
// short pair of calls per pass, and the pacemaker and buffer ones are repeated for a small and a
// large size.
struct DrawItem
{
    float matrix[16];
    void* material;
    int flags;
};

constexpr int ITEMS = 1000;

// All 1000 items are out at the same time before the first goes back, ten times the 100 given to
// the pool. They return in the order they were taken, not in reverse.
void poolTakeAndGiveBack(benchmark::State& state)
{
    quarn::core::BlockPool<DrawItem> pool(100);
    std::vector<DrawItem*> items(ITEMS);
    for (auto _ : state) {
        for (auto& item : items)
            item = pool.take();
        benchmark::DoNotOptimize(items.data());
        for (auto* item : items)
            pool.giveBack(item);
    }
    state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(poolTakeAndGiveBack);

// Trace lines stay in the code of every module; with the default verbosity
// they reach no sink and should cost next to nothing.
void filteredTraceLine(benchmark::State& state)
{
    // Fetching the logger here keeps whatever its first use sets up out of the timed loop.
    quarn::core::Logger::instance();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        QUARN_LOG(LOG_TRACE) << "Frame " << frame << " drew " << 1.5f * frame << " items" << std::endl;
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(filteredTraceLine);

void heapNewAndDelete(benchmark::State& state)
{
    std::vector<DrawItem*> items(ITEMS);
    for (auto _ : state) {
        // The plain new leaves the members uninitialized, so the time is that of the allocator and
        // not of clearing memory.
        for (auto& item : items)
            item = new DrawItem;
        benchmark::DoNotOptimize(items.data());
        for (auto* item : items)
            delete item;
    }
    state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(heapNewAndDelete);

void profilerFrame(benchmark::State& state)
{
    quarn::core::Profiler profiler;
    for (auto _ : state) {
        profiler.beginFrame();
        profiler.endFrame();
    }
}
BENCHMARK(profilerFrame);

void statValueWithRecorder(benchmark::State& state)
{
    quarn::core::Statistics statistics;
    quarn::core::Stat& stat = statistics.getStat("bench", "value");
    auto* recorder = new quarn::core::StatRecorder;
    recorder->setWindowSize(100);
    // The recorder is attached before the loop, which leaves only setting the value to be timed.
    stat.addListener(recorder);
    float value = 0;
    for (auto _ : state)
        stat.setValue(value += 1.0f);
}
BENCHMARK(statValueWithRecorder);

struct Counter : quarn::core::Updateable
{
    void update(double, double) override { ++count; }
    long count = 0;
};

void pacemakerUpdate(benchmark::State& state)
{
    quarn::logic::Pacemaker pacemaker;
    // The vector gets its final size before addresses are handed out. Growing it later would move
    // the counters and leave the pacemaker with dangling pointers.
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (auto& counter : counters)
        pacemaker.addUpdateable(&counter);
    double time = 0;
    for (auto _ : state)
        pacemaker.update(time += 0.016, 0.016);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(pacemakerUpdate)->Arg(10)->Arg(1000);

void bufferResize(benchmark::State& state)
{
    quarn::core::Buffer buffer;
    const auto size = static_cast<std::uint32_t>(state.range(0));
    // Each pass ends at half size, so the next one has to grow again: 4096, 2048, 4096 and so on.
    // The byte count takes only the full size per pass, 4096 and not 6144.
    for (auto _ : state) {
        buffer.resize(size);
        buffer.resize(size / 2);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(bufferResize)->Arg(4096)->Arg(1 << 20);

} // namespace

BENCHMARK_MAIN();
