// One frame of 10k visible nodes on the null display: drawn immediately by a
// renderer (renderScene) and as the compiled command list of the same pass,
// beside the bare per-node matrix products of the same frame in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/nullvertexbuffer.h"
#include "quarn/objects/box.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"
#include "quarn/scene/visibilityset.h"
#include "tests/support/bufferdisplay.h"

namespace {

using quarn::graphics::Display;
using quarn::math::Matrix;
using quarn::math::Vector;

constexpr int NODES = 10000;

// The null display with its buffers in system memory, so that visuals keep
// their geometry and bounds.
using BenchDisplay = quarn::test::BufferDisplay<quarn::graphics::NullVertexBuffer>;

// 10k boxes sharing one visual, all in front of the camera.
struct Frame
{
    Frame()
    {
        Display::setInstance(new BenchDisplay);
        Display::instance().open(quarn::graphics::DisplayMode(640, 480, quarn::graphics::PixelFormat::RGBA8888));
        scene = new quarn::objects::Node;
        camera = new quarn::objects::Camera;
        scene->addChild(camera.get());
        quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(0.5f);
        for (int i = 0; i < NODES; ++i) {
            auto* node = new quarn::objects::Node(box.get());
            node->setTranslation(Vector(float(i % 100) * 0.4f - 20.0f, float(i / 100) * 0.3f - 15.0f, -60.0f, 1.0f));
            scene->addChild(node);
        }
        pass = new quarn::render::passes::DefaultRenderPass(camera.get(), scene.get());
    }

    quarn::objects::NodeRefPtr scene;
    quarn::objects::CameraRefPtr camera;
    quarn::render::RenderPassRefPtr pass;
};

Frame& frame()
{
    static Frame f;
    return f;
}

void report(benchmark::State& state)
{
    state.SetItemsProcessed(std::int64_t(state.iterations()) * NODES);
}

void BM_Immediate(benchmark::State& state)
{
    Frame& f = frame();
    quarn::render::RendererRefPtr renderer = new quarn::render::Renderer;
    renderer->addPass(f.pass.get());
    renderer->renderScene(f.scene.get(), f.camera.get());
    for (auto _ : state)
        renderer->renderScene(f.scene.get(), f.camera.get());
    state.counters["visible"] = double(renderer->visibilitySet().visible().size());
    report(state);
}

void BM_Compiled(benchmark::State& state)
{
    Frame& f = frame();
    quarn::render::MultiPassRenderer renderer;
    renderer.addPass(f.pass.get());
    Display& display = Display::instance();
    renderer.compileIfNeeded(display);
    quarn::render::backend::executeCommands(renderer.commands(), display);
    for (auto _ : state)
        quarn::render::backend::executeCommands(renderer.commands(), display);
    for (const auto& command : renderer.commands())
        if (command.type == quarn::render::backend::CULL)
            state.counters["visible"] = double(command.visibilitySet()->visible().size());
    renderer.removeAllPasses();
    report(state);
}

// The anchor: the model-view and model-view-projection products every
// visible node needs, over the same nodes, with nothing else.
void BM_NodeMatrices(benchmark::State& state)
{
    Frame& f = frame();
    const Matrix& view = f.camera->viewMatrix();
    const Matrix& projection = f.camera->projectionMatrix();
    std::vector<quarn::objects::Node*> nodes;
    for (const auto& child : f.scene->getChildren())
        if (child->getVisual())
            nodes.push_back(child.get());
    for (auto _ : state) {
        for (quarn::objects::Node* node : nodes) {
            const Matrix modelView = view * node->matrixAbsolute();
            Matrix all = projection.multiply(modelView);
            benchmark::DoNotOptimize(all);
        }
    }
    report(state);
}

BENCHMARK(BM_NodeMatrices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Immediate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compiled)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv,
                                     {{"BM_Compiled", "BM_Immediate"},
                                      {"BM_Immediate", "BM_NodeMatrices"},
                                      {"BM_Compiled", "BM_NodeMatrices"}});
}
