// The stage manager's frame with many empty stages; the parallel physics
// updater's hand-over of one step to its worker and back; and a frame of
// 5 ms physics beside 5 ms of other work, stepped on the worker against
// stepped in turn on the main thread. The threaded benchmarks are timed by
// the wall clock: the main thread's CPU time leaves out the waiting.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "apps/pebblewick/stage/parallelspaceupdater.h"
#include "apps/pebblewick/stage/stage.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "bench/ratioreporter.h"
#include "bench/taskroundtrip.h"
#include "quarn/core/logger.h"
#include "quarn/physics/nullspace.h"

namespace {

using quarn::pebblewick::ParallelSpaceUpdater;
using quarn::pebblewick::Stage;
using quarn::pebblewick::StageManager;

constexpr auto WORK = std::chrono::milliseconds(5);

// Busy for the given wall-clock time, as a step or a frame's work would be.
void spin(std::chrono::steady_clock::duration duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
        benchmark::ClobberMemory();
}

// A space whose step takes 5 ms.
class BusySpace : public quarn::physics::NullSpace
{
public:
    void step(double, double) override { spin(WORK); }
};

// One frame of the stage manager's update with N running stages that hold
// nothing (drawing needs a display and is left out); the counter gives the
// time per stage.
void FrameWithEmptyStages(benchmark::State& state)
{
    StageManager manager;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* stage = new Stage("stage" + std::to_string(i), "");
        manager.addStage(stage);
        manager.activateStage(stage);
    }
    manager.updateStages(0.0, 0.01);
    double time = 0.0;
    for (auto _ : state) {
        time += 0.01;
        manager.updateStages(time, 0.01);
    }
    state.counters["per_stage"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    manager.clearStages();
}
BENCHMARK(FrameWithEmptyStages)->Arg(1)->Arg(10)->Arg(100);

// Release of an empty step to the worker "physics" and the join that waits
// for it and delivers its statistics.
void HandOverRoundTrip(benchmark::State& state)
{
    quarn::physics::SpaceRefPtr space(new quarn::physics::NullSpace());
    Stage level("level", "", true);
    level.setDeltaTime(0.01);
    ParallelSpaceUpdater updater(&level, space.get());
    updater.setParallel(true);
    for (auto _ : state) {
        updater.update(0.0, 0.01);
        updater.join();
    }
    if (!updater.isParallel())
        state.SkipWithError("the updater fell back to serial stepping");
    updater.setParallel(false);
}
BENCHMARK(HandOverRoundTrip)->UseRealTime();

// The bare task runner's trigger and wait, which the hand-over builds on.
void TaskRunnerRoundTrip(benchmark::State& state)
{
    quarn::bench::runTaskRoundTrips(state);
}
BENCHMARK(TaskRunnerRoundTrip)->UseRealTime();

// A level's frame: the physics step released (or run), 5 ms of other work,
// then the join.
void PhysicsBesideWork(benchmark::State& state, bool parallel)
{
    quarn::physics::SpaceRefPtr space(new BusySpace());
    Stage level("level", "", true);
    level.setDeltaTime(0.01);
    ParallelSpaceUpdater updater(&level, space.get());
    updater.setParallel(parallel);
    for (auto _ : state) {
        updater.update(0.0, 0.01);
        spin(WORK);
        updater.join();
    }
    if (updater.isParallel() != parallel)
        state.SkipWithError("the updater fell back to serial stepping");
    updater.setParallel(false);
}

void PhysicsBesideWorkParallel(benchmark::State& state)
{
    PhysicsBesideWork(state, true);
}
void PhysicsBesideWorkSerial(benchmark::State& state)
{
    PhysicsBesideWork(state, false);
}
BENCHMARK(PhysicsBesideWorkParallel)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PhysicsBesideWorkSerial)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The stages' life-cycle lines would bury the table.
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_WARNING);
    return quarnbench::runWithRatios(argc, argv,
                                     {{"HandOverRoundTrip/real_time", "TaskRunnerRoundTrip/real_time"},
                                      {"PhysicsBesideWorkParallel/real_time", "PhysicsBesideWorkSerial/real_time"}},
                                     true);
}
