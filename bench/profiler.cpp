// The profiler overlay's per-frame flush with every row attached (thirteen
// text rows, the graph and the bar), against the same frame of statistics
// flushed while nothing listens to them. The goal is under 20 µs a frame.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/core/refptr.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/framework/profilerrenderpass.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/vertexbuffer.h"
#include "tests/support/bufferdisplay.h"

namespace {

using quarn::core::Statistics;

// Plain memory buffers, so that the rows' visuals really build.
using BufferDisplay = quarn::test::BufferDisplay<>;

// Every statistic the overlay shows, with what one frame reports to it.
constexpr std::pair<const char*, const char*> STATS[] = {
    {"display", "fps"},        {"display", "texMemUsed"},      {"renderer", "visibleNodes"},
    {"renderer", "triangles"}, {"renderer", "vertices"},       {"renderqueue", "renderJobs"},
    {"renderqueue", "stateChanges"}, {"bullet", "bodies"},     {"bullet", "active"},
    {"bullet", "dynamic"},     {"bullet", "contacts"},         {"camera", "distance"},
    {"profiler", "pacemaker"}, {"profiler", "renderer"},
};

void installDisplay()
{
    static const bool done = [] {
        quarn::graphics::Display::setInstance(new BufferDisplay);
        quarn::graphics::Display::instance().open(
            quarn::graphics::DisplayMode(1280, 720, quarn::graphics::PixelFormat::RGBA8888));
        Statistics& statistics = Statistics::instance();
        for (const auto& [group, name] : STATS)
            statistics.getStat(group, name);
        // Values queue until the overlay flushes them, as while the physics
        // thread reports.
        statistics.setDeferred(true);
        return true;
    }();
    (void)done;
}

// The statistics, looked up once.
std::vector<quarn::core::Stat*>& stats()
{
    static std::vector<quarn::core::Stat*> found = [] {
        std::vector<quarn::core::Stat*> list;
        for (const auto& [group, name] : STATS)
            list.push_back(&Statistics::instance().getStat(group, name));
        return list;
    }();
    return found;
}

// One frame's reports: the renderer counts (the third to fifth entries)
// come in several batches.
void reportFrame(Statistics& statistics, float frame)
{
    statistics.beginFrame();
    std::vector<quarn::core::Stat*>& all = stats();
    for (quarn::core::Stat* stat : all)
        stat->setValue(60.0f + frame);
    for (int batch = 0; batch < 4; ++batch)
        for (std::size_t i = 2; i < 5; ++i)
            all[i]->setValue(1000.0f + float(batch));
    statistics.endFrame(1.0 / 60.0);
}

void BM_AnchorBareFlush(benchmark::State& state)
{
    installDisplay();
    Statistics& statistics = Statistics::instance();
    float frame = 0.0f;
    for (auto _ : state) {
        reportFrame(statistics, frame);
        statistics.flush();
        frame = frame < 10.0f ? frame + 1.0f : 0.0f;
    }
}

void BM_OverlayFlush(benchmark::State& state)
{
    installDisplay();
    static quarn::core::RefPtr<quarn::framework::ProfilerRenderPass> pass = [] {
        quarn::core::RefPtr<quarn::framework::ProfilerRenderPass> made = new quarn::framework::ProfilerRenderPass;
        made->setup();
        made->setDetailMask(3);
        return made;
    }();
    Statistics& statistics = Statistics::instance();
    float frame = 0.0f;
    for (auto _ : state) {
        reportFrame(statistics, frame);
        pass->update();
        frame = frame < 10.0f ? frame + 1.0f : 0.0f;
    }
}

// The anchor first: once the overlay is set up its listeners stay.
BENCHMARK(BM_AnchorBareFlush);
BENCHMARK(BM_OverlayFlush);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    quarnbench::RatioReporter reporter(quarnbench::RatioPairs{{"BM_OverlayFlush", "BM_AnchorBareFlush"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
