// Shader application through the render-state cache on the null display.
// The anchor applies a shader after invalidating the cache, so all thirteen
// states are sent; the others apply shaders whose states the cache already
// knows or shares, which is what the cache exists for. Each run applies
// APPLIES shaders; compare the rates as ratios to the anchor.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "quarn/graphics/display.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"

namespace {

using namespace quarn::graphics;

const int APPLIES = std::getenv("QUARN_BENCH_SMOKE") ? 100 : 100000;

struct Setup
{
    Setup()
    {
        Display::destroyDisplay();
        Display::setInstance(new NullDisplay);
        first = new Shader;
        for (std::uint32_t id = 0; id < RenderState::RENDER_STATE_COUNT; ++id)
            first->setRenderStateByID(createRenderStateByID(Display::instance(), id));
        // Shares every state but the light state, which differs in value.
        second = first->clone();
        second->setLightState(Display::instance().createLightState());
        second->getLightState()->setEnabled(false);
    }
    ~Setup()
    {
        first = nullptr;
        second = nullptr;
        Display::destroyDisplay();
    }

    ShaderRefPtr first;
    ShaderRefPtr second;
};

// Anchor: every application sends all thirteen states.
void BM_ApplyAfterInvalidate(benchmark::State& state)
{
    Setup setup;
    RenderStateCache& cache = Display::instance().renderStateCache();
    for (auto _ : state) {
        for (int i = 0; i < APPLIES; ++i) {
            cache.invalidate();
            benchmark::DoNotOptimize(setup.first->apply(0, nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * APPLIES);
}
BENCHMARK(BM_ApplyAfterInvalidate);

// The same shader again: identity hits, nothing is sent.
void BM_ApplySameShader(benchmark::State& state)
{
    Setup setup;
    for (auto _ : state) {
        for (int i = 0; i < APPLIES; ++i)
            benchmark::DoNotOptimize(setup.first->apply(0, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * APPLIES);
}
BENCHMARK(BM_ApplySameShader);

// Two shaders sharing twelve states: only the light state is sent.
void BM_ApplyAlternatingSharedShaders(benchmark::State& state)
{
    Setup setup;
    for (auto _ : state) {
        for (int i = 0; i < APPLIES; ++i)
            benchmark::DoNotOptimize((i % 2 ? setup.second : setup.first)->apply(0, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * APPLIES);
}
BENCHMARK(BM_ApplyAlternatingSharedShaders);

} // namespace

BENCHMARK_MAIN();
