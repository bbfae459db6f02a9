// The title menu on the real display (run under Xvfb): its activation up to
// the first drawn frame with the panel, and one frame of the panel flying
// in, each at 1280 x 720 and 1920 x 1080. Every frame is the stage manager's
// update and render, finished on the device. The counter "frames" is the
// measured wall time over a 16.7 ms frame; the goals are at most 6 for the
// activation and at most 1 for a panel frame.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <string>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/mainmenu.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texture.h"
#include "quarn/input/inputmanager.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/startup/startup.h"

namespace {

using quarn::pebblewick::MainMenu;
using quarn::pebblewick::MainMenuRefPtr;
using quarn::pebblewick::StageManager;

constexpr double STEP = 1.0 / 60.0;
constexpr double FRAME_MS = 1000.0 / 60.0;

// The pictures of the title menu, as textures of their own.
void addTextures(quarn::assets::providers::DefaultResourceProvider& textures)
{
    auto add = [&](const std::string& key, std::int32_t width, std::int32_t height) {
        quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture());
        texture->create(width, height, quarn::graphics::PixelFormat::RGBA8888, 0);
        textures.addResource(key, texture.get());
    };
    add("textures.menu.menumap", 512, 1024);
    add("textures.menu.cursor", 64, 64);
    add("textures.menu.mainmenu.menuinactive", 512, 256);
    add("textures.menu.mainmenu.showmenumap", 512, 256);
    add("textures.menu.dialogs.sure", 512, 256);
    for (const char* method : {"newgame", "continuegame", "showmenu", "selectlevel", "gainment", "controls",
                               "options", "credits", "quit"})
        for (const char* look : {"active", "inactive", "disabled"})
            add(std::string("textures.menu.mainmenu.") + method + look, 256, 128);
    add("textures.menu.team.map", 1024, 1024);
    add("textures.menu.common.backactive", 256, 256);
    add("textures.menu.common.backinactive", 256, 256);
    add("textures.menu.common.stickerback", 256, 256);
}

// A display of the size, the title menu in a stage manager, and the GUI
// and input it uses.
class TitleMenu
{
public:
    TitleMenu(std::uint32_t width, std::uint32_t height)
    {
        quarn::opengl::x11::createX11OpenGLDisplay()->open(
            quarn::graphics::DisplayMode(width, height, quarn::graphics::PixelFormat::RGBA8888));
        addTextures(m_textures);
        quarn::assets::ResourceManager::instance().registerProvider(&m_textures);
        quarn::input::InputManager::setInstance(new quarn::input::GenericInputManager);
        m_menu = new MainMenu;
        m_stages.addStage(m_menu.get());
    }
    ~TitleMenu()
    {
        m_stages.clearStages();
        m_menu = nullptr;
        quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
        gui.setActive(false);
        gui.clearLastIntersectedWindow();
        gui.setCursor(nullptr);
        gui.setGuiCamera(nullptr);
        gui.setGuiScene(nullptr);
        quarn::logic::ActionQueue::instance().process();
        quarn::input::InputManager::destroyInputManager();
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_textures);
        m_textures.clear();
        quarn::graphics::Display::destroyDisplay();
    }

    bool open() const { return quarn::graphics::Display::isDisplayOpen(); }

    void frame()
    {
        m_stages.updateStages(m_time, STEP);
        m_stages.render(m_time, STEP);
        glFinish();
        m_time += STEP;
    }
    void activate() { m_stages.activateStage(m_menu.get()); }
    void deactivate()
    {
        m_stages.deactivateStage(m_menu.get());
        m_stages.updateStages(m_time, STEP);
    }
    MainMenu& menu() { return *m_menu; }

private:
    quarn::assets::providers::DefaultResourceProvider m_textures;
    StageManager m_stages;
    MainMenuRefPtr m_menu;
    double m_time = 0.0;
};

void setFrames(benchmark::State& state, double milliseconds, std::int64_t count)
{
    state.counters["frames"] = count > 0 ? milliseconds / double(count) / FRAME_MS : 0.0;
}

// From the activation request to the end of the first frame drawn with the
// panel on the scene.
void BM_MainMenuActivation(benchmark::State& state)
{
    TitleMenu title(std::uint32_t(state.range(0)), std::uint32_t(state.range(1)));
    if (!title.open()) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    double total = 0.0;
    std::int64_t count = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        title.activate();
        title.frame();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        ++count;
        benchmark::DoNotOptimize(title.menu().getPanel());
        state.PauseTiming();
        title.deactivate();
        state.ResumeTiming();
    }
    setFrames(state, total, count);
}

// One frame while the panel flies in; it is put back half-way down before
// each frame so that it never arrives.
void BM_PanelFrame(benchmark::State& state)
{
    TitleMenu title(std::uint32_t(state.range(0)), std::uint32_t(state.range(1)));
    if (!title.open()) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    title.activate();
    title.frame();
    title.menu().showmenu();
    const float height = float(state.range(1));
    double total = 0.0;
    std::int64_t count = 0;
    for (auto _ : state) {
        title.menu().getPanel()->setTranslationXYZ(0.0f, -height / 2.0f, 0.0f);
        title.menu().getShowController()->setEnabled(true);
        const auto begin = std::chrono::steady_clock::now();
        title.frame();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        ++count;
    }
    setFrames(state, total, count);
    title.deactivate();
}

BENCHMARK(BM_MainMenuActivation)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PanelFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    quarn::startup::runStartup();
    const char* arguments[] = {"pebblewick", "--audio=null"};
    quarn::pebblewick::kernel::Settings::instance().parse(2, arguments);
    benchmark::RunSpecifiedBenchmarks();
    quarn::pebblewick::kernel::Settings::instance().release();
    benchmark::Shutdown();
    return 0;
}
