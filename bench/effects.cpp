// The world effects: a million pixel-sampler reads against a bare array
// read with the same coordinate mapping, the sampler's atlas of 100
// textures against the bake alone, and one stone-delete burst (two Lua
// set-up particle nodes and their timed steps) against nothing: its time
// is set beside a frame of 16.7 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "apps/pebblewick/fx/pixelsampler.h"
#include "apps/pebblewick/fx/stonedeleteparticles.h"
#include "apps/pebblewick/renderer/uniformmanager.h"
#include "apps/pebblewick/resourcemanager/luascriptresource.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "bench/ratioreporter.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/textureatlas.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/objects/grid.h"
#include "quarn/objects/node.h"
#include "tests/support/bufferdisplay.h"

namespace {

using quarn::core::RefPtr;
using quarn::graphics::Texture;
using quarn::graphics::TextureRefPtr;

// Only the presence of the variable counts, so an empty value also turns the short run on. It
// means ten textures instead of a hundred, a smaller atlas and one bake per benchmark.
const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;
// The side must leave room for every texture of the scene: the hundred cover 947,200 of the
// 4,194,304 pixels at 2048, the ten of a short run 87,040 of the 262,144 at 512.
const std::uint32_t ATLAS = SMOKE ? 512 : 2048;

// Runs during static initialisation, before main, so the display instance is in place before the
// first texture or shader is made. The value itself is not read; it exists to trigger the call.
const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new quarn::test::BufferDisplay<>);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_WARNING);
    return true;
}();

// Fills every channel, alpha included, with repeatable noise: the same size and seed give the same
// bytes in every run, so timings compare like with like.
TextureRefPtr noiseTexture(std::uint32_t width, std::uint32_t height, std::uint32_t seed)
{
    using namespace quarn::graphics;
    ImageRefPtr image(new Image(width, height, PixelFormat::RGBA8888));
    {
        // The inner block ends the write lock before the image is handed to the texture.
        PixelBuffer::WriteLock lock(*image, quarn::core::BufferBase::LOCK_WRITE);
        std::uint32_t state = seed;
        for (std::uint32_t i = 0; i < image->getFormat().getRowBytes() * height; ++i) {
            // The unsigned arithmetic wraps modulo 2^32, and the top byte is taken because the low
            // bits of such a generator repeat after short periods. Seed 1 steps to 1015568748,
            // whose top byte is 60.
            state = state * 1664525u + 1013904223u;
            lock.bytes()[i] = std::uint8_t(state >> 24);
        }
    }
    return TextureRefPtr(new Texture(image.get()));
}

// 100 entities' nodes, each a grid with a texture of its own, 32 to 160
// pixels a side.
struct Scene
{
    Scene()
    {
        const std::uint32_t count = SMOKE ? 10 : 100;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Widths cycle through 32, 64 and 128, and the height adds 0 to 64 on top, which gives
            // 15 different sizes. Index 14, for example, gets 128 by 192.
            const std::uint32_t side = 32u << (i % 3);
            textures.push_back(noiseTexture(side, side + 16 * (i % 5), i + 1));
            RefPtr<quarn::graphics::Shader> shader(new quarn::graphics::Shader);
            shader->getOrCreateTextureState()->setTexture(0, textures.back());
            quarn::objects::NodeRefPtr node(new quarn::objects::Node);
            RefPtr<quarn::objects::Grid> grid(new quarn::objects::Grid(2.0f, 2.0f, 2, 2));
            grid->setMaterial(shader.get());
            node->setVisual(grid.get());
            nodes.push_back(node);
            roots.push_back(node.get());
        }
    }
    std::vector<TextureRefPtr> textures;
    std::vector<quarn::objects::NodeRefPtr> nodes;
    // Plain pointers into the nodes held above, in the form buildAtlas takes; they are valid only
    // as long as that vector keeps its references.
    std::vector<quarn::objects::Node*> roots;
};

Scene& scene()
{
    // Built on the first call rather than at static initialisation, so it does not depend on the
    // order in which the globals are set up, and then shared by all the benchmarks.
    static Scene instance;
    return instance;
}

// Bakes the scene's atlas once, on the first call. Benchmarks that only read from it call this
// ahead of their timed loop, so that the bake does not count as reading time.
quarn::pebblewick::PixelSampler& builtSampler()
{
    static quarn::pebblewick::PixelSamplerRefPtr sampler = [] {
        quarn::pebblewick::PixelSamplerRefPtr made(new quarn::pebblewick::PixelSampler);
        made->setSize(ATLAS, ATLAS);
        made->buildAtlas(scene().roots);
        return made;
    }();
    return *sampler;
}

// With a million reads per iteration, a result in milliseconds is also the nanoseconds per read.
// The largest product in coordinate(), 999,999 * 13, still fits an int.
constexpr int SAMPLES = 1000000;

// Coordinates over the whole texture and a little past it.
float coordinate(int i, int stride) { return float((i * stride) % 1100) / 1000.0f; }

void PixelSamplerSample(benchmark::State& state)
{
    quarn::pebblewick::PixelSampler& sampler = builtSampler();
    // The middle texture is 128 by 128 in both modes, index 50 of 100 or 5 of 10. BareArrayRead
    // must pick the same one for the ratio to mean anything.
    const Texture* texture = scene().textures[scene().textures.size() / 2].get();
    quarn::graphics::Color color;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < SAMPLES; ++i) {
            sampler.sample(texture, coordinate(i, 7), coordinate(i, 13), color);
            sum += color.r;
        }
        // Using the sum keeps the compiler from dropping the reads as dead code.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PixelSamplerSample)->Unit(benchmark::kMillisecond);

// The same reads straight from the bytes, the texture's rectangle known:
// the mapping the atlas does (wrap, scale, offset), the flip, and one read.
void BareArrayRead(benchmark::State& state)
{
    quarn::pebblewick::PixelSampler& sampler = builtSampler();
    const Texture* texture = scene().textures[scene().textures.size() / 2].get();
    const quarn::graphics::TextureAtlas& atlas = sampler.getAtlas();
    // The rectangle is looked up once, outside the timing, by the identity of the pixel buffer.
    // The timed loop dereferences it without a check, so the texture has to be one the sampler's
    // atlas was built from.
    const quarn::graphics::TextureAtlas::Node* place = nullptr;
    for (const auto& entry : atlas.getEntries())
        if (entry->sourceBuffer.get() == texture->getPixelBuffer())
            place = entry->placement.get();
    const float width = float(sampler.getWidth()), height = float(sampler.getHeight());
    const std::uint8_t* bytes = sampler.getPixels().data();
    const std::size_t size = sampler.getPixels().size();
    quarn::graphics::Color color;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < SAMPLES; ++i) {
            // The divisor sits just above 1 so that a coordinate of exactly 1 stays at the far
            // edge instead of wrapping to 0, while 1.05 becomes about 0.05.
            float u = std::fmod(coordinate(i, 7), 1.00001f), v = std::fmod(1.0f - coordinate(i, 13), 1.00001f);
            // Scales into the rectangle's share of the atlas, then shifts to its corner. For a 128
            // wide texture at x0 = 256 in a 2048 atlas, 0.5 becomes 0.03125 + 0.125 = 0.15625,
            // which is column 320, or 256 + 64.
            u = u * (float(place->width()) / width) + float(place->x0) / width;
            v = v * (float(place->height()) / height) + float(place->y0) / height;
            // Row and column are each cut to whole numbers before they are combined; a fractional
            // row times the width would shift the column. The factor 3 is the bytes per RGB texel.
            const std::size_t index =
                (std::size_t(height * v) * sampler.getWidth() + std::size_t(width * u)) * 3;
            // A coordinate of 1 in a rectangle touching the atlas's last row gives a row equal to
            // the height, which lies past the end. Such a read is skipped and the previous colour
            // is added again.
            if (index < size)
                color = quarn::graphics::Color(bytes[index] / 255.0f, bytes[index + 1] / 255.0f,
                                               bytes[index + 2] / 255.0f, 1.0f);
            sum += color.r;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BareArrayRead)->Unit(benchmark::kMillisecond);

// Each iteration starts from a new sampler, so the time covers the walk over the nodes, the bake
// and the sampler's own creation and release.
void PixelSamplerBuildAtlas(benchmark::State& state)
{
    for (auto _ : state) {
        quarn::pebblewick::PixelSamplerRefPtr sampler(new quarn::pebblewick::PixelSampler);
        sampler->setSize(ATLAS, ATLAS);
        sampler->buildAtlas(scene().roots);
        benchmark::DoNotOptimize(sampler->getPixels().data());
    }
}
// A fixed count adds "/iterations:5" to the benchmark's name. The pairs in main spell that suffix
// out, so a new count has to be changed there as well.
BENCHMARK(PixelSamplerBuildAtlas)->Unit(benchmark::kMillisecond)->Iterations(SMOKE ? 1 : 5);

// The atlas of the same textures baked into an image, nothing more.
void AtlasBakeAlone(benchmark::State& state)
{
    for (auto _ : state) {
        // A new atlas each time, since textures added to a kept one would carry over into the next
        // iteration. Size and texture set match PixelSamplerBuildAtlas, leaving the sampler's own
        // work as the difference.
        quarn::graphics::TextureAtlas atlas;
        for (const TextureRefPtr& texture : scene().textures)
            atlas.addTexture(*texture);
        quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
        benchmark::DoNotOptimize(atlas.bake(ATLAS, ATLAS, quarn::graphics::PixelFormat::RGB888, image.get()));
    }
}
BENCHMARK(AtlasBakeAlone)->Unit(benchmark::kMillisecond)->Iterations(SMOKE ? 1 : 5);

// A level with a particle scene, a scheduler, the sampler and the two
// particle scripts of the stone-delete bursts.
class BenchLevel : public quarn::pebblewick::settings::ControlledStage,
                   public quarn::pebblewick::LevelServices,
                   public quarn::pebblewick::settings::StageControl
{
public:
    BenchLevel()
    {
        // The process id keeps two runs at the same time from writing into, or deleting, each
        // other's scripts.
        const std::filesystem::path directory =
            std::filesystem::temp_directory_path() / ("effectsbench_" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        const auto writeFile = [](const std::filesystem::path& path, const char* text) { std::ofstream(path) << text; };
        const char* script = "function init(system, crowd, level)\n"
                             "  system.lifetime = 1.5\n  system.output = 40\n  system:setScale(0.1, 0.4)\nend\n";
        writeFile(directory / "pebblewick.lua", "");
        writeFile(directory / "stone.lua", script);
        writeFile(directory / "dust.lua", script);
        quarn::assets::AssetManager::instanceMutable().registerProvider(
            quarn::assets::AssetProviderRefPtr(new quarn::assets::providers::FileSystemProvider(directory.string())));
        // The provider is registered by the address of a member, so the destructor must unregister
        // it before this object goes away.
        quarn::assets::ResourceManager::instance().registerProvider(&m_resources);
        m_resources.addResource("scripts.particles.deletecrystalstone",
                                RefPtr<quarn::pebblewick::LuaFunctionResource>(
                                    new quarn::pebblewick::LuaFunctionResource("stone.lua"))
                                    .get());
        m_resources.addResource("scripts.particles.deletecrystaldust",
                                RefPtr<quarn::pebblewick::LuaFunctionResource>(
                                    new quarn::pebblewick::LuaFunctionResource("dust.lua"))
                                    .get());
        m_resources.addResource("textures.particles.ghormstone", noiseTexture(64, 64, 3).get());
        m_resources.addResource("textures.particles.impactdust", noiseTexture(64, 64, 4).get());
        // One object plays both the stage control and the stage it controls: getActiveLevel and
        // getCurrentStage below return this same level.
        setInstance(this);
        m_directory = directory;
    }
    // Takes the set-up down in order: the global pointer to this level first, then the provider
    // before its resources are cleared, then the shared Lua state once the function resources held
    // here are dropped, and the script files last.
    ~BenchLevel() override
    {
        setInstance(nullptr);
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_resources);
        m_resources.clear();
        quarn::pebblewick::LuaScriptResource::releaseSharedState();
        std::filesystem::remove_all(m_directory);
    }
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool,
                              quarn::pebblewick::renderer::RenderTargetManager&) override
    {
    }
    quarn::objects::Node* getParticleScene() override { return particles.get(); }
    quarn::objects::Node* getFluffScene() override { return nullptr; }
    quarn::pebblewick::renderer::UniformManager* getUniformManager() override { return &uniforms; }
    quarn::pebblewick::PixelSampler* getPixelSampler() override { return &builtSampler(); }
    quarn::objects::Node* getPlayerNode() override { return nullptr; }
    quarn::pebblewick::Scheduler* getLevelScheduler() override { return scheduler.get(); }
    ControlledStage* getActiveLevel() override { return this; }
    ControlledStage* getCurrentStage() override { return this; }

    quarn::objects::NodeRefPtr particles = new quarn::objects::Node;
    // The clock stands still at 0 and StoneDeleteBurst never calls update, so the burst's cost is
    // that of setting up and queuing, not of running tasks as time passes.
    quarn::pebblewick::SchedulerRefPtr scheduler = new quarn::pebblewick::Scheduler([] { return 0.0; });
    quarn::pebblewick::renderer::UniformManager uniforms;

private:
    quarn::assets::providers::DefaultResourceProvider m_resources;
    std::filesystem::path m_directory;
};

// Made and dropped by main, while the scripts' shared Lua state lives.
BenchLevel* g_level = nullptr;

// Times the spawning alone. It needs the level that main creates before the benchmarks run.
void StoneDeleteBurst(benchmark::State& state)
{
    BenchLevel& level = *g_level;
    // The level hands out this same sampler, so building it here keeps the bake out of the first
    // burst.
    builtSampler();
    quarn::objects::Node* stone = scene().roots.front();
    // The scripts load and wrap their "init" once, as a level's would.
    quarn::pebblewick::spawnStoneDeleteParticles(stone);
    for (auto _ : state) {
        quarn::pebblewick::spawnStoneDeleteParticles(stone);
        // Nodes and queued tasks are removed off the clock after each burst; otherwise they would
        // pile up and later iterations would run against an ever fuller scene and queue.
        state.PauseTiming();
        level.particles->removeAllChildren();
        level.scheduler->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(StoneDeleteBurst)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Names must match the registered ones exactly, suffixes included. StoneDeleteBurst has no
    // partner here, as its time is judged against a frame.
    const quarnbench::RatioPairs pairs = {{"PixelSamplerSample", "BareArrayRead"},
                                          {"PixelSamplerBuildAtlas/iterations:5", "AtlasBakeAlone/iterations:5"}};
    g_level = new BenchLevel;
    const int result = quarnbench::runWithRatios(argc, argv, pairs);
    // Deleted here rather than left to process exit, so that the destructor runs and the temporary
    // directory is removed while the global managers it uses still exist.
    delete g_level;
    return result;
}
