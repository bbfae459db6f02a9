// Recording and replaying play with the input logger. Goals: a recorded
// frame with 100 moving bodies takes at most 20 us; a replay runs at least
// 1,000 frames a second. Anchors: copying the same 100 poses into a plain
// array (the least a recorder must do), and ticking the same kernel over the
// same frames without the logger (what a replay cannot avoid).
#include <benchmark/benchmark.h>

#include <vector>

#include "apps/pebblewick/game/inputlogger.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/kernelhook.h"
#include "bench/ratioreporter.h"
#include "quarn/core/logger.h"
#include "quarn/input/messagebindings.h"
#include "quarn/physics/body.h"
#include "tests/quarn/physics/recordingspace.h"

namespace {

namespace kernel = quarn::pebblewick::kernel;
using quarn::math::Vector;

constexpr int BODIES = 100;
constexpr int FRAMES = 1000;

struct World
{
    World()
    {
        for (int i = 0; i < BODIES; ++i) {
            quarn::physics::Body* body = space.createBody();
            body->setDynamic(true);
            space.addBody(body);
        }
    }
    void move(float step)
    {
        for (const auto& body : space.getBodies())
            body->setPosition(body->position() + Vector(step, 0.0f, 0.0f));
    }
    quarn::physics::test::RecordingSpace space;
};

void RecordFrame(benchmark::State& state)
{
    World world;
    kernel::InputLogger logger(kernel::InputLogger::MODE_RECORD, "bench.sav");
    kernel::RecordRefPtr record(new kernel::Record());
    int frames = 0;
    for (auto _ : state) {
        world.move(0.01f);
        kernel::FrameLogRefPtr frame(new kernel::FrameLog(frames * 0.01, 0.01));
        logger.recordBodies(world.space, *frame);
        record->addFrameLog(frame);
        // A long play is kept whole; the benchmark starts over now and then
        // so that its memory stays small.
        if (++frames % FRAMES == 0)
            record->clearFrameLogs();
    }
    state.SetItemsProcessed(state.iterations());
}

void CopyPoses(benchmark::State& state)
{
    World world;
    std::vector<kernel::RecordedBodyState> poses(BODIES);
    for (auto _ : state) {
        world.move(0.01f);
        std::size_t i = 0;
        for (const auto& body : world.space.getBodies()) {
            kernel::RecordedBodyState& pose = poses[i++];
            pose.id = body->getId();
            pose.position = body->position();
            pose.rotation = body->orientation();
            pose.linearVelocity = body->linearVelocity();
            pose.angularVelocity = body->angularVelocity();
        }
        benchmark::DoNotOptimize(poses.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// A thousand frames, each with a key message and 100 moved bodies.
kernel::RecordRefPtr recordedPlay(const World& world)
{
    kernel::RecordRefPtr record(new kernel::Record());
    for (int f = 0; f < FRAMES; ++f) {
        kernel::FrameLogRefPtr frame(new kernel::FrameLog(f * 0.01, 0.01));
        kernel::InputState input;
        input.setEvent(f % 2 ? "keyup" : "keydown");
        quarn::input::KeyState key;
        key.keyCode = 97;
        input.setKeyState(&key);
        frame->addInputState(&input);
        for (const auto& body : world.space.getBodies()) {
            kernel::RecordedBodyState pose;
            pose.id = body->getId();
            pose.position = Vector(float(f), 0.0f, 0.0f);
            frame->addBodyState(&pose);
        }
        record->addFrameLog(frame);
    }
    return record;
}

void Replay(benchmark::State& state)
{
    // The key types the keyboard binding defines.
    quarn::input::InputBindingRefPtr keyboard(new quarn::input::MessageKeyboardInputBinding());
    World world;
    const kernel::RecordRefPtr record = recordedPlay(world);
    quarn::pebblewick::Kernel game;
    auto* logger = new kernel::InputLogger(kernel::InputLogger::MODE_OFF, "bench.sav");
    game.addComponent(logger);
    game.init();
    logger->setRecord(record);
    for (auto _ : state) {
        // What replay does per frame besides the messages, on a level's space.
        for (const auto& frame : record->getFrameLogs())
            kernel::InputLogger::restoreBodies(world.space, *frame);
        benchmark::DoNotOptimize(logger->replay());
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
    game.shutdown();
}

void TickOnly(benchmark::State& state)
{
    World world;
    const kernel::RecordRefPtr record = recordedPlay(world);
    quarn::pebblewick::Kernel game;
    game.init();
    for (auto _ : state)
        for (const auto& frame : record->getFrameLogs())
            game.tick(frame->getBeginTime(), frame->getDeltaTime());
    state.SetItemsProcessed(state.iterations() * FRAMES);
    game.shutdown();
}

BENCHMARK(RecordFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyPoses)->Unit(benchmark::kMicrosecond);
BENCHMARK(Replay)->Unit(benchmark::kMillisecond);
BENCHMARK(TickOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    benchmark::Initialize(&argc, argv);
    quarnbench::RatioReporter reporter({{"RecordFrame", "CopyPoses"}, {"Replay", "TickOnly"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
