// The director's queue against the scheduler alone: 1,000 tasks queued on
// the director, polled onto the level's scheduler, run and then cleared,
// beside the same tasks scheduled directly and run. Goal: at most twice the
// direct scheduling.
#include <benchmark/benchmark.h>

#include <vector>

#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/scenariotask.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "bench/ratioreporter.h"

namespace {

using quarn::core::RefPtr;
using quarn::pebblewick::Scenario;
using quarn::pebblewick::ScenarioTask;
using quarn::pebblewick::Scheduler;

class BenchLevel : public quarn::pebblewick::ScenarioLevel
{
public:
    BenchLevel() : scheduler(new Scheduler([this]() { return clock; })) {}
    double getDirectorClock() override { return clock; }
    Scheduler* getDirectorScheduler() override { return scheduler.get(); }

    double clock = 0.0;
    RefPtr<Scheduler> scheduler;
};

class CountTask : public ScenarioTask
{
public:
    CountTask(Scenario* scenario, double time, int& count) : ScenarioTask(scenario, time), m_count(count) {}
    void execute() override { ++m_count; }

private:
    int& m_count;
};

// Half the tasks run (due at 0 to 0.5 s), the other half are cleared.
void BM_DirectorQueuePollClear(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    BenchLevel level;
    RefPtr<Scenario> scenario(new Scenario(&level));
    int ran = 0;
    for (auto _ : state) {
        level.clock = 0.0;
        scenario->setScriptStart(0.0);
        for (int i = 0; i < count; ++i)
            scenario->appendTask(new CountTask(scenario.get(), i * 0.001, ran));
        scenario->pollTasks();
        level.scheduler->update(count * 0.0005, 0.0);
        scenario->clearScheduler(false);
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_DirectorQueuePollClear)->Arg(1000);

void BM_SchedulerDirect(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    BenchLevel level;
    RefPtr<Scenario> scenario(new Scenario(&level));
    int ran = 0;
    for (auto _ : state) {
        level.clock = 0.0;
        for (int i = 0; i < count; ++i)
            level.scheduler->addTask(new CountTask(scenario.get(), 0.0, ran), i * 0.001);
        level.scheduler->update(count * 0.0005, 0.0);
        level.scheduler->clear();
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_SchedulerDirect)->Arg(1000);

} // namespace

// The pair is measured once more, each in a process of its own, so that
// neither figure depends on the heap the other left behind.
int main(int argc, char** argv)
{
    const quarnbench::RatioPairs pairs{{"BM_DirectorQueuePollClear/1000", "BM_SchedulerDirect/1000"}};
    return quarnbench::runWithRatios(argc, argv, pairs, false, pairs);
}
