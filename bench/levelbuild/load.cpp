// A level of N static boxes (100, 1,000, 10,000), loaded two ways into a
// world model over the null physics, on a stage that stands in for the
// level being loaded (built entities hang their nodes below its scene
// root and get their bodies in its space, as in the game):
//  - LoadFromScene: the Maya scene text read, converted and built by the
//    level interpreter, with its post-processing (the statics grouped into
//    the level node) — what a level without a fresh cache costs;
//  - LoadFromCache: the level cache written from that result, read back
//    through the asset manager.
// The cache is there to make the second far cheaper than the first: compare
// the rows of equal size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/levelserialization.h"
#include "apps/pebblewick/maya/mayalevelinterpreter.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/objects/node.h"
#include "quarn/physics/nullspace.h"
#include "quarn/startup/startup.h"
#include "tests/support/bufferdisplay.h"

namespace {

using quarn::pebblewick::LevelSerialization;
using quarn::pebblewick::WorldModel;
using quarn::pebblewick::maya::MayaLevelInterpreter;

// One transform with a unit cube of its own per box, on a grid.
std::string boxScene(int boxes)
{
    std::string scene = "//Maya ASCII 2008 scene\n";
    const char* faces = "setAttr -s 6 \".fc[0:5]\" -type \"polyFaces\" f 4 0 5 -2 -5 f 4 1 7 -3 -7 "
                        "f 4 2 9 -4 -9 f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;\n";
    for (int i = 0; i < boxes; ++i) {
        const std::string name = "box" + std::to_string(i);
        scene += "createNode transform -n \"" + name + "\";\nsetAttr \".t\" -type \"double3\" " +
                 std::to_string(2 * (i % 100)) + " 0 " + std::to_string(2 * (i / 100)) + ";\n";
        scene += "createNode mesh -n \"" + name + "Shape\" -p \"" + name + "\";\n";
        scene += "setAttr -s 8 \".vt[0:7]\" -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5 "
                 "-0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;\n";
        scene += "setAttr -s 12 \".ed[0:11]\" 0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0 4 6 0 5 7 0 6 0 0 "
                 "7 1 0;\n";
        scene += faces;
    }
    return scene;
}

// The current stage while a level loads: its scene root and its space.
class BenchStage : public quarn::pebblewick::settings::ControlledStage, public quarn::pebblewick::LevelServices
{
public:
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool,
                              quarn::pebblewick::renderer::RenderTargetManager&) override
    {
    }
    quarn::objects::Node* getParticleScene() override { return root; }
    quarn::objects::Node* getFluffScene() override { return root; }
    quarn::pebblewick::renderer::UniformManager* getUniformManager() override { return nullptr; }
    quarn::pebblewick::PixelSampler* getPixelSampler() override { return nullptr; }
    quarn::objects::Node* getPlayerNode() override { return nullptr; }
    quarn::physics::Space* getPhysicsSpace() override { return space; }
    quarn::objects::Node* getSceneRoot() override { return root; }

    quarn::objects::Node* root = nullptr;
    quarn::physics::Space* space = nullptr;
};

class BenchStageControl : public quarn::pebblewick::settings::StageControl
{
public:
    explicit BenchStageControl(BenchStage& stage) : m_stage(stage) {}
    quarn::pebblewick::settings::ControlledStage* getActiveLevel() override { return &m_stage; }
    quarn::pebblewick::settings::ControlledStage* getCurrentStage() override { return &m_stage; }

private:
    BenchStage& m_stage;
};

// Builds the scene into the world; the level node the interpreter sets
// comes back.
quarn::objects::NodeRefPtr buildScene(const std::string& scene, WorldModel& world, quarn::objects::Node& root)
{
    quarn::objects::NodeRefPtr levelNode;
    MayaLevelInterpreter::Target target;
    target.world = &world;
    target.sceneRoot = &root;
    target.levelName = "bench";
    target.setLevelNode = [&](quarn::objects::Node* node) {
        levelNode = node;
        if (node && !node->getParent())
            root.addChild(node);
    };
    MayaLevelInterpreter interpreter(target);
    std::istringstream in(scene);
    interpreter.loadMayaStream(in, "bench.ma");
    interpreter.postProcess("assets/bin/level/bench");
    return levelNode;
}

class Fixture
{
public:
    Fixture()
    {
        quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
        quarn::core::debug::StackTrace::enabled = false;
        // The cache saves only types the reflection knows.
        quarn::startup::runStartup();
        // The far-mesh baking the start-up installs has rows of its own
        // (cluster.cpp); here the scene's reading and building are weighed
        // against the cache's, both over the same level node.
        MayaLevelInterpreter::setLodBuilder(nullptr);
        quarn::graphics::Display::setInstance(new quarn::test::BufferDisplay<>());
        auto& settings = quarn::pebblewick::kernel::Settings::registryMutable();
        settings.pushLayer("bench");
        settings.setBoolValue("renderer.lod.enabled", true);
        m_folder = std::filesystem::temp_directory_path() / ("levelbuildbench_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        quarn::assets::AssetManager::instanceMutable().registerProvider(
            new quarn::assets::providers::FileSystemProvider(m_folder.string()));
        stage.space = space.get();
        quarn::pebblewick::settings::StageControl::setInstance(&m_control);
    }
    ~Fixture()
    {
        quarn::pebblewick::settings::StageControl::setInstance(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::string& scene(int boxes)
    {
        std::string& text = m_scenes[boxes];
        if (text.empty())
            text = boxScene(boxes);
        return text;
    }

    // The cache of the scene of that size, written once.
    std::string cache(int boxes)
    {
        const std::string name = "bench" + std::to_string(boxes) + ".level";
        const std::filesystem::path path = m_folder / name;
        if (!std::filesystem::exists(path)) {
            WorldModel world(space.get());
            quarn::objects::NodeRefPtr root = new quarn::objects::Node;
            stage.root = root.get();
            quarn::objects::NodeRefPtr levelNode = buildScene(scene(boxes), world, *root);
            LevelSerialization::write(world, levelNode.get(), path.string());
            world.shutdown();
            stage.root = nullptr;
            quarn::assets::AssetManager::instanceMutable().createAsset(path.string());
        }
        return name;
    }

    quarn::core::RefPtr<quarn::physics::Space> space = new quarn::physics::NullSpace;
    BenchStage stage;

private:
    BenchStageControl m_control{stage};
    std::filesystem::path m_folder;
    std::map<int, std::string> m_scenes;
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

// Loads the level of `boxes` boxes each round through `load`, which hangs
// the level node under the given root and returns it, checks that every box
// came and sits below the level node, and clears the world untimed.
template <typename Load>
void loadRounds(benchmark::State& state, Fixture& f, int boxes, Load load)
{
    for (auto _ : state) {
        WorldModel world(f.space.get());
        quarn::objects::NodeRefPtr root = new quarn::objects::Node;
        f.stage.root = root.get();
        quarn::objects::NodeRefPtr levelNode = load(world, *root);
        if (world.getEntities().size() != std::size_t(boxes))
            state.SkipWithError("boxes missing");
        else if (!levelNode || !levelNode->isAncestorOf(world.getEntities().back()->getNode()))
            state.SkipWithError("boxes outside the level node");
        state.PauseTiming();
        world.shutdown();
        world.removeAllEntities();
        levelNode = nullptr;
        f.stage.root = nullptr;
        root = nullptr;
        state.ResumeTiming();
    }
    state.counters["boxes"] = boxes;
}

void LoadFromScene(benchmark::State& state)
{
    Fixture& f = fixture();
    const int boxes = static_cast<int>(state.range(0));
    const std::string& scene = f.scene(boxes);
    loadRounds(state, f, boxes,
               [&](WorldModel& world, quarn::objects::Node& root) { return buildScene(scene, world, root); });
}

void LoadFromCache(benchmark::State& state)
{
    Fixture& f = fixture();
    const int boxes = static_cast<int>(state.range(0));
    const std::string name = f.cache(boxes);
    loadRounds(state, f, boxes, [&](WorldModel& world, quarn::objects::Node& root) {
        quarn::objects::NodeRefPtr levelNode;
        LevelSerialization::read(name, world, [&](quarn::objects::Node* node) {
            levelNode = node;
            root.addChild(node);
        });
        return levelNode;
    });
}

BENCHMARK(LoadFromScene)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromCache)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
