// The frames of the loading loop while a level loads 500 textures under its
// loading screen: each frame is the stage manager's update (the level's load
// step, then the screen's update) and its drawing, as the kernel's frame
// runs them. The load step stops starting new loads after 0.1 s, so the
// longest frame is that budget plus one texture and the screen: the
// benchmark's time is the longest frame of a load (manual time), with the
// number of frames beside it. The argument puts one large texture (1024 x
// 1024) among every so many of the common size (256 x 256); 0 puts none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/loadingscreen.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/texture.h"

namespace {

using quarn::pebblewick::Level;
using quarn::pebblewick::LoadingScreen;
using quarn::pebblewick::Stage;
using quarn::pebblewick::StageManager;

// The smoke run of the test suite loads a few only.
const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;
const int TEXTURES = SMOKE ? 20 : 500;
constexpr int FRAME_LIMIT = 10000;

// An uncompressed 32-bit TGA of noise, so that nothing about it is cheap.
void writeTga(const std::filesystem::path& path, std::uint16_t size)
{
    std::vector<std::uint8_t> bytes(18 + std::size_t(size) * size * 4);
    bytes[2] = 2;
    bytes[12] = std::uint8_t(size & 0xff);
    bytes[13] = std::uint8_t(size >> 8);
    bytes[14] = std::uint8_t(size & 0xff);
    bytes[15] = std::uint8_t(size >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    std::uint32_t state = size;
    for (std::size_t i = 18; i < bytes.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = std::uint8_t(state >> 24);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A level whose start puts up the loading screen and whose loading ends
// with the resources: what it builds afterwards is not part of the frames
// measured here.
class TextureLevel : public Level
{
public:
    TextureLevel() : Level("texturelevel", "") {}
    void init() override
    {
        initAssets();
        StageManager* manager = StageManager::instance();
        auto* screen = new LoadingScreen(this);
        manager->addStage(screen);
        manager->activateStage(screen);
        setState(STAGE_INITALIZING);
    }
    void finishLoading() override { setState(STAGE_LOADINGCOMPLETE); }
    void deinit() override
    {
        deinitAssets();
        setState(STAGE_INACTIVE);
    }
};

class Files
{
public:
    Files() : m_directory(std::filesystem::temp_directory_path() / "quarn_bench_level_textures")
    {
        std::filesystem::create_directories(m_directory);
        writeTga(m_directory / "common.tga", 256);
        writeTga(m_directory / "large.tga", 1024);
        m_provider = new quarn::assets::providers::FileSystemProvider(m_directory.string());
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_provider.get());
    }
    ~Files()
    {
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_provider.get());
        std::filesystem::remove_all(m_directory);
    }

    quarn::assets::AssetRefPtr open(const std::string& name) const
    {
        return quarn::assets::AssetManager::instanceMutable().openAsset(name);
    }

private:
    std::filesystem::path m_directory;
    quarn::core::RefPtr<quarn::assets::providers::FileSystemProvider> m_provider;
};

void LongestFrameWhileTexturesLoad(benchmark::State& state)
{
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    // Another row of this program may have left a display that was never opened.
    if (!quarn::graphics::Display::displayCreated() || !quarn::graphics::Display::instance().isOpen()) {
        quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay());
        quarn::graphics::Display::instance().open(quarn::graphics::DisplayMode(1280, 720, false, 0));
    }
    static const Files files;
    const quarn::assets::AssetRefPtr common = files.open("common.tga");
    const quarn::assets::AssetRefPtr large = files.open("large.tga");
    quarn::pebblewick::settings::SettingsRegistry& registry = quarn::pebblewick::kernel::Settings::registryMutable();
    registry.pushLayer("benchlevel").setValue("game.preload", "true");

    const int largeEvery = static_cast<int>(state.range(0));
    double longest = 0.0;
    int frames = 0;
    for (auto _ : state) {
        StageManager manager;
        quarn::core::RefPtr<TextureLevel> level(new TextureLevel());
        manager.addStage(level.get());
        manager.activateStage(level.get());
        manager.updateStages(0.0, 0.0);
        for (int i = 0; i < TEXTURES; ++i) {
            quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture());
            texture->setSourceAsset(largeEvery > 0 && i % largeEvery == 0 ? large.get() : common.get());
            level->getResourceProvider()->addResource("textures.bench" + std::to_string(i), texture.get());
        }
        double iterationLongest = 0.0;
        int count = 0;
        while (level->getState() != Stage::STAGE_ACTIVE && count < FRAME_LIMIT) {
            const auto start = std::chrono::steady_clock::now();
            manager.updateStages(0.0, 1.0 / 60.0);
            manager.render(0.0, 1.0 / 60.0);
            const std::chrono::duration<double> frame = std::chrono::steady_clock::now() - start;
            iterationLongest = std::max(iterationLongest, frame.count());
            ++count;
        }
        if (level->getState() != Stage::STAGE_ACTIVE) {
            state.SkipWithError("the level never finished loading");
            break;
        }
        state.SetIterationTime(iterationLongest);
        longest = std::max(longest, iterationLongest);
        frames = count;
        manager.clearStages();
    }
    registry.popLayer("benchlevel");
    state.counters["longest_s"] = longest;
    state.counters["frames"] = frames;
}
BENCHMARK(LongestFrameWhileTexturesLoad)->Arg(0)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
