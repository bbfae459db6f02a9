// Building the two busiest menu screens, each against the 16.7 ms of one
// frame at 60 Hz (printed beside the times):
// - the controls screen with its fifteen rows of labels and binding
//   buttons, while a level is running;
// - the options screen over a display offering 40 modes (20 sizes at two
//   refresh rates), its resolution list included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/controls.h"
#include "apps/pebblewick/menu/options.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texture.h"
#include "tests/support/bufferdisplay.h"

namespace {

using namespace quarn::pebblewick;

constexpr double FRAME_MS = 1000.0 / 60.0;

// Offers whatever mode list the scene fills in, so the options screen's work does not depend on
// the machine's monitor.
class ModesDisplay : public quarn::test::BufferDisplay<>
{
public:
    std::vector<quarn::graphics::DisplayMode> modes;

protected:
    void queryDisplayModes(std::vector<quarn::graphics::DisplayMode>& out) override { out = modes; }
};

// A running level as the controls screen asks for one.
class RunningLevel : public settings::ControlledStage
{
public:
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool,
                              renderer::RenderTargetManager&) override
    {
    }
    quarn::logic::Pacemaker* getRenderPacemaker() override { return nullptr; }
    quarn::objects::Camera* getCamera() const override { return nullptr; }
    Scheduler* getScheduler() const override { return nullptr; }
    renderer::RenderPassManager* getRenderPasses() override { return nullptr; }
};

// Installs itself as the stage control for as long as it lives. Both getters hand out the same
// level, so the screens find a level running whichever one they ask for.
class RunningStages : public settings::StageControl
{
public:
    RunningStages() { setInstance(this); }
    ~RunningStages() override { setInstance(nullptr); }
    settings::ControlledStage* getActiveLevel() override { return &level; }
    settings::ControlledStage* getCurrentStage() override { return &level; }
    RunningLevel level;
};

class ScreenMenu : public BaseMenu
{
public:
    ScreenMenu() : BaseMenu("BenchMenu") {}
};

// One display, one set of pictures and one menu for every benchmark.
struct Scene
{
    Scene()
    {
        quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
        display = new ModesDisplay;
        // The sizes run from 640 x 480 (i = 0) to 1856 x 1164 (i = 19), each added at 60 and at 75
        // Hz: 40 modes of 20 different sizes.
        for (std::uint32_t i = 0; i < 20; ++i)
            for (std::int16_t rate : {60, 75})
                display->modes.push_back(quarn::graphics::DisplayMode(640 + 64 * i, 480 + 36 * i,
                                                                      quarn::graphics::PixelFormat::RGBA8888,
                                                                      true, false, rate, 24, 8));
        quarn::graphics::Display::setInstance(display);
        // The open size is not among the modes offered: a width of 1920 would need i = 20, one
        // past the last.
        display->open(quarn::graphics::DisplayMode(1920, 1080, false, 0));
        // Small blank textures registered under the picture names, made only after the display is
        // open.
        for (const char* name : {"empty.png", "setup_streifen.png", "setup_streifenlinie.png",
                                 "setup_streifen_marker.png", "setup_scrollup_a.png", "setup_scrollup_n.png",
                                 "setup_scrolldown_a.png", "setup_scrolldown_n.png"}) {
            quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture());
            texture->create(4, 4, quarn::graphics::PixelFormat::RGBA8888, 0);
            pictures.addResource(name, texture.get());
        }
        quarn::assets::ResourceManager::instance().registerProvider(&pictures);
        // Created last, when the display, the pictures and the stage control are all in place. The
        // stage control is a member, so it was installed before this constructor's body began.
        menu = new ScreenMenu;
    }
    // Undoes the constructor in reverse: the menu goes first, then the pictures, and the display
    // they were created on last. The provider is registered by address, so it must be unregistered
    // before the member is destroyed.
    ~Scene()
    {
        menu = nullptr;
        quarn::assets::ResourceManager::instance().unregisterProvider(&pictures);
        pictures.clear();
        quarn::graphics::Display::destroyDisplay();
    }

    // Not deleted here; the destructor ends the display through Display::destroyDisplay().
    ModesDisplay* display = nullptr;
    quarn::assets::providers::DefaultResourceProvider pictures;
    RunningStages stages;
    quarn::core::RefPtr<ScreenMenu> menu;
};

// Held by a pointer rather than as a static object so that main() can choose when the scene is
// torn down.
std::unique_ptr<Scene> made;

Scene& scene()
{
    if (!made)
        made = std::make_unique<Scene>();
    return *made;
}

void BuildControlsWith15Rows(benchmark::State& state)
{
    // Fetched before the loop, so the cost of setting up the scene stays out of the times.
    Scene& s = scene();
    for (auto _ : state) {
        // The reference goes out of scope at the end of each iteration, so the time covers
        // releasing the screen as well as building it.
        ControlsRefPtr controls(new Controls(s.menu.get()));
        // Guards against timing an incomplete screen: a run marked with an error gets no frame
        // line from FrameReporter.
        if (controls->getRows().size() != 15)
            state.SkipWithError("the screen has no rows");
        benchmark::DoNotOptimize(controls.get());
    }
}
BENCHMARK(BuildControlsWith15Rows)->Unit(benchmark::kMillisecond);

void BuildOptionsWith40Modes(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        OptionsRefPtr options(new Options(s.menu.get()));
        // The 40 modes must fold into 20 entries, the 60 and 75 Hz modes of one size sharing an
        // entry.
        if (options->getResolutionChoice()->getEntries().size() != 20)
            state.SkipWithError("one entry per size expected");
        benchmark::DoNotOptimize(options.get());
    }
}
BENCHMARK(BuildOptionsWith40Modes)->Unit(benchmark::kMillisecond);

// The times beside the frame they must fit in.
class FrameReporter : public benchmark::ConsoleReporter
{
public:
    // Keeps the usual table and stores one extra line per measured run, leaving out failed runs
    // and aggregates such as means. The adjusted time comes in the benchmark's own unit, so the
    // "ms" and the division by FRAME_MS hold only while every benchmark here is registered with
    // kMillisecond. A time of 8.33 ms, for example, gives about 0.5 of a frame.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_lines.push_back(run.run_name.str() + ": " + std::to_string(run.GetAdjustedRealTime()) +
                                  " ms, " + std::to_string(run.GetAdjustedRealTime() / FRAME_MS) +
                                  " of a 16.7 ms frame");
    }
    // Printed only at the end, so the lines follow the whole table instead of splitting its rows.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const std::string& line : m_lines)
            std::printf("%s\n", line.c_str());
    }

private:
    std::vector<std::string> m_lines;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Tears the scene down while main() is still running, ahead of the destruction of static
    // objects. If no benchmark asked for the scene, the pointer is null and this does nothing.
    made.reset();
    benchmark::Shutdown();
    return 0;
}
