// Billboards and pop-up words. 1,000 billboards under a rotated parent,
// turned by their controllers while the camera moves, against setting the
// same number of node rotations directly (goal: at most 3x); 50 pop-up words
// shown in one frame (goal: at most 10% of a 16.7 ms frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "apps/pebblewick/fx/billboardcontroller.h"
#include "apps/pebblewick/fx/typo.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "bench/ratioreporter.h"
#include "quarn/assets/defaultresource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/grid.h"
#include "tests/apps/pebblewick/fakelevel.h"

namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;
using quarn::pebblewick::BillboardController;

// Shared by both node benchmarks, so that their times per iteration cover the same number of nodes
// and can be divided.
constexpr int BILLBOARDS = 1000;

// The camera turns a little every frame, so every billboard turns too.
void turnCamera(quarn::objects::Camera& camera, int frame)
{
    // The angle grows by 0.001 rad per frame and returns to 0 at every 1000th, which keeps the
    // camera on an arc of radius 10 at height 6. Frame 500 gives 0.5 rad, or about (4.8, 6, 8.8).
    const float angle = 0.001f * static_cast<float>(frame % 1000);
    camera.setTranslationXYZ(10.0f * std::sin(angle), 6.0f, 10.0f * std::cos(angle));
    camera.lookAt(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f, 0.0f));
}

void BM_BillboardsUnderRotatedParent(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    quarn::objects::CameraRefPtr camera(new quarn::objects::Camera());
    NodeRefPtr parent(new Node());
    parent->setRotationAxisAngle(Vector(0.3f, 1.0f, 0.2f, 0.0f), 0.8f);
    std::vector<quarn::core::RefPtr<BillboardController>> controllers;
    for (int i = 0; i < BILLBOARDS; ++i) {
        auto* node = new Node();
        // Lays the nodes out in 25 rows of 40, so that each sees the camera from a different
        // place: i = 85 lands at (5, 0, 2).
        node->setTranslationXYZ(static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40));
        parent->addChild(node);
        controllers.emplace_back(new BillboardController(camera.get(), mode));
        node->addController(controllers.back().get());
    }
    int frame = 0;
    for (auto _ : state) {
        // The camera move is timed here and in the anchor alike. The controllers are then called
        // directly, so no scene update is included.
        turnCamera(*camera, ++frame);
        for (const auto& controller : controllers)
            controller->evaluate(0.0, 0.016);
    }
    state.SetItemsProcessed(state.iterations() * BILLBOARDS);
}
// The arguments become part of the benchmark names, "/0" and "/2", which main uses to pair them
// with the anchor.
BENCHMARK(BM_BillboardsUnderRotatedParent)->Arg(0)->Arg(2);

// The anchor: the same nodes given a rotation computed elsewhere.
void BM_SetRotationsDirectly(benchmark::State& state)
{
    quarn::objects::CameraRefPtr camera(new quarn::objects::Camera());
    NodeRefPtr parent(new Node());
    parent->setRotationAxisAngle(Vector(0.3f, 1.0f, 0.2f, 0.0f), 0.8f);
    // Plain pointers suffice because parent holds the nodes for the whole run.
    std::vector<Node*> nodes;
    for (int i = 0; i < BILLBOARDS; ++i) {
        auto* node = new Node();
        parent->addChild(node);
        nodes.push_back(node);
    }
    int frame = 0;
    for (auto _ : state) {
        turnCamera(*camera, ++frame);
        // Read once per frame after the camera has moved, so the inner loop costs nothing but the
        // setters.
        const Quaternion rotation = camera->getRotation();
        for (Node* node : nodes)
            node->setRotationXYZW(rotation.x, rotation.y, rotation.z, rotation.w);
    }
    state.SetItemsProcessed(state.iterations() * BILLBOARDS);
}
BENCHMARK(BM_SetRotationsDirectly);

// Puts an object built in code under a resource key, so that showTypo can be given names and no
// asset files are needed.
void registerData(const std::string& key, quarn::core::RefCounted* data)
{
    quarn::core::RefPtr<quarn::assets::DefaultResource> resource(new quarn::assets::DefaultResource());
    resource->setData(data, 0);
    quarn::assets::ResourceManager::instance().registerResource(key, resource.get());
}

void BM_FiftyPopupsInOneFrame(benchmark::State& state)
{
    quarn::pebblewick::test::FakeLevel level;
    quarn::pebblewick::test::FakeStageControl control(&level);
    level.camera->setWidth(1280.0f);
    level.camera->setHeight(720.0f);
    // The library may call this function several times while it settles the iteration count. The
    // layer is therefore popped at the end, so that repeated calls do not stack up settings.
    quarn::pebblewick::kernel::Settings::registryMutable().pushLayer("bench").setValue("typo.height", "0.05");
    NodeRefPtr word(new Node());
    word->setVisual(new quarn::objects::Grid(3.0f, 1.0f, 2, 2));
    registerData("bench.typo.word", word.get());
    quarn::graphics::ShaderRefPtr material(new quarn::graphics::Shader());
    // Called for its side effect: the shader gets its program state before it is registered as a
    // material.
    material->getOrCreateShaderProgramState();
    registerData("bench.typo.material", material.get());

    const Vector eye = level.camera->translationAbsolute();
    for (auto _ : state) {
        // Each word gets its own position, with x from 0 to 49 at z = -20.
        for (int i = 0; i < 50; ++i)
            quarn::pebblewick::showTypo("bench.typo.word", "bench.typo.material", eye,
                                        Vector(static_cast<float>(i), 0.0f, -20.0f), *level.camera);
        state.PauseTiming();
        // Drops what the 50 words left in the scheduler, outside the timing. Without this the
        // entries would pile up and later iterations would start from a fuller scheduler than the
        // first.
        level.scheduler->clear();
        state.ResumeTiming();
    }
    quarn::pebblewick::kernel::Settings::registryMutable().popLayer("bench");
}
// In this unit the goal of 10% of a 16.7 ms frame reads as 1670.
BENCHMARK(BM_FiftyPopupsInOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Each pair names the measured benchmark first and its anchor second, and the names must match
    // the registered ones, argument included. The pop-up benchmark has no pair because its goal is
    // an absolute time.
    quarnbench::RatioReporter reporter({{"BM_BillboardsUnderRotatedParent/0", "BM_SetRotationsDirectly"},
                                        {"BM_BillboardsUnderRotatedParent/2", "BM_SetRotationsDirectly"}});
    // Passing a custom reporter is why main is written out here instead of using BENCHMARK_MAIN.
    // Initialize has to come first, as it reads the library's flags from the command line.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
