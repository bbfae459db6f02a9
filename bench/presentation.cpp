// The stage scheduler over many tasks and the sound system over many playing
// controllers (null audio device). The ratios printed at the end compare the
// scheduler with itself: ten times the tasks against the time, and a chain of
// tasks scheduled at delay 0 against one pass plus the chain's own runs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "bench/ratioreporter.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"

namespace {

using quarn::pebblewick::BaseTask;
using quarn::pebblewick::Scheduler;
using quarn::pebblewick::SchedulerRefPtr;

class CountTask : public BaseTask
{
public:
    explicit CountTask(int& count) : m_count(count) {}
    void run() override { ++m_count; }

private:
    int& m_count;
};

// Schedules its successor at delay 0 until the chain is long enough.
class ChainTask : public BaseTask
{
public:
    ChainTask(Scheduler& scheduler, int left) : m_scheduler(scheduler), m_left(left) {}
    void run() override
    {
        if (m_left > 1)
            m_scheduler.addTask(new ChainTask(m_scheduler, m_left - 1), 0.0);
    }

private:
    Scheduler& m_scheduler;
    int m_left;
};

constexpr double FAR = 1e9;

// An update over n tasks of which none is due.
void BM_SchedulerNoneDue(benchmark::State& state)
{
    int count = 0;
    SchedulerRefPtr scheduler(new Scheduler([]() { return 0.0; }));
    for (int i = 0; i < state.range(0); ++i)
        scheduler->addTask(new CountTask(count), FAR);
    for (auto _ : state)
        scheduler->update(1.0, 0.016);
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_SchedulerNoneDue)->Arg(1000)->Arg(10000);

// An update over n tasks of which every other one is due.
void BM_SchedulerHalfDue(benchmark::State& state)
{
    int count = 0;
    SchedulerRefPtr scheduler(new Scheduler([]() { return 0.0; }));
    for (auto _ : state) {
        state.PauseTiming();
        scheduler->clear();
        for (int i = 0; i < state.range(0); ++i)
            scheduler->addTask(new CountTask(count), i % 2 ? FAR : 0.0);
        state.ResumeTiming();
        scheduler->update(0.0, 0.016);
    }
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_SchedulerHalfDue)->Arg(1000)->Arg(10000);

// A chain of k tasks at delay 0 beside 1000 tasks that are not due.
void BM_SchedulerChain(benchmark::State& state)
{
    int count = 0;
    SchedulerRefPtr scheduler(new Scheduler([]() { return 0.0; }));
    for (int i = 0; i < 1000; ++i)
        scheduler->addTask(new CountTask(count), FAR);
    const int length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        scheduler->addTask(new ChainTask(*scheduler, length), 0.0);
        scheduler->update(0.0, 0.016);
    }
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_SchedulerChain)->Arg(1)->Arg(100);

// k tasks run one after another without a scheduler: the work of the chain.
void BM_ChainRunsAlone(benchmark::State& state)
{
    SchedulerRefPtr scheduler(new Scheduler([]() { return 0.0; }));
    const int length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = length; i > 0; --i) {
            quarn::core::RefPtr<ChainTask> task(new ChainTask(*scheduler, 1));
            task->run();
        }
    }
}
BENCHMARK(BM_ChainRunsAlone)->Arg(100);

// The bound a chain of k is held to: one update with a single due task
// beside the same 1000 waiting ones, plus the k runs alone.
void BM_PassPlusRuns(benchmark::State& state)
{
    int count = 0;
    SchedulerRefPtr scheduler(new Scheduler([]() { return 0.0; }));
    for (int i = 0; i < 1000; ++i)
        scheduler->addTask(new CountTask(count), FAR);
    const int length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        scheduler->addTask(new ChainTask(*scheduler, 1), 0.0);
        scheduler->update(0.0, 0.016);
        for (int i = length; i > 0; --i) {
            quarn::core::RefPtr<ChainTask> task(new ChainTask(*scheduler, 1));
            task->run();
        }
    }
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_PassPlusRuns)->Arg(100);

// One sound-system frame with 50 playing controllers on the null device.
void BM_SoundSystem50Controllers(benchmark::State& state)
{
    quarn::pebblewick::settings::SettingsRegistry registry;
    auto& layer = registry.pushLayer("bench");
    layer.setValue("audio.volumeSound", "1");
    layer.setValue("audio.soundFactor", "1");
    quarn::assets::providers::DefaultResourceProvider provider;
    quarn::assets::ResourceManager::instance().registerProvider(&provider);
    std::vector<quarn::core::RefPtr<quarn::audio::SampleBuffer>> streams;
    quarn::pebblewick::soundsystem::SoundSystemRefPtr system(
        new quarn::pebblewick::soundsystem::SoundSystem(nullptr, registry));
    quarn::audio::SampleFormat format;
    format.channels = 1;
    format.sampleRate = 1000;
    format.bitsPerSample = 8;
    format.bytesPerFrame = 1;
    const std::string frames(1000, '\x80');
    for (int i = 0; i < 50; ++i) {
        quarn::core::RefPtr<quarn::audio::SampleBuffer> stream(new quarn::audio::SampleBuffer);
        stream->setData(frames.data(), 1000, format);
        streams.push_back(stream);
        quarn::core::RefPtr<quarn::audio::Sound> sound(new quarn::audio::Sound());
        sound->setSourceStream(stream.get());
        const std::string key = "sounds.bench" + std::to_string(i);
        provider.addResource(key, sound.get());
        auto* controller = system->createController(key, quarn::pebblewick::soundsystem::SoundSystem::SLOT_SFX);
        controller->setLoop(-1);
        controller->play(i % 2 ? 2.0f : 0.0f);
    }
    double time = 0.0;
    for (auto _ : state) {
        time += 0.016;
        system->update(time, 0.016);
    }
    system->removeAllControllers();
    quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
    provider.clear();
}
BENCHMARK(BM_SoundSystem50Controllers);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Goals: 10x the tasks in at most 12x the time; a chain of 100 in at most
    // twice one pass plus the chain's own runs (the last ratio); 50
    // controllers well below
    // 1% of a 16.7 ms frame (167 us).
    quarnbench::RatioReporter reporter({{"BM_SchedulerNoneDue/10000", "BM_SchedulerNoneDue/1000"},
                                        {"BM_SchedulerHalfDue/10000", "BM_SchedulerHalfDue/1000"},
                                        {"BM_SchedulerChain/100", "BM_SchedulerChain/1"},
                                        {"BM_SchedulerChain/100", "BM_ChainRunsAlone/100"},
                                        {"BM_SchedulerChain/100", "BM_PassPlusRuns/100"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
