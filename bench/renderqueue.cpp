// Filling, sorting and flushing a render queue of 10k and 100k jobs on the
// null display (jobs per second, heap allocations per steady frame), beside
// std::sort of the same number of bare 64-bit keys in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <vector>

#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/render/nonparanoidrenderqueue.h"
#include "quarn/render/singlematerialrenderqueue.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};

} // namespace

// Counting replacements of the global allocation functions; malloc and free
// pair with each other here, which the compiler cannot see across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using quarn::graphics::Shader;
using quarn::render::NonParanoidRenderQueue;
using quarn::render::RenderQueue;

std::vector<float> depths(std::size_t n)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> distance(1.0f, 1000.0f);
    std::vector<float> out(n);
    for (float& d : out)
        d = distance(random);
    return out;
}

void BM_QueueFlush(benchmark::State& state, std::int32_t mode)
{
    const std::size_t n = std::size_t(state.range(0));
    quarn::core::RefPtr<quarn::graphics::VertexBuffer> buffer =
        new quarn::graphics::VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    std::vector<quarn::core::RefPtr<Shader>> shaders;
    for (int i = 0; i < 16; ++i)
        shaders.push_back(new Shader);
    const std::vector<float> distance = depths(n);
    NonParanoidRenderQueue queue;
    queue.sortMode = mode;
    auto frame = [&] {
        for (std::size_t i = 0; i < n; ++i)
            queue.addDrawItem(buffer.get(), nullptr, shaders[i % shaders.size()].get())->depth = distance[i];
        queue.flush(quarn::render::RenderRequest{});
    };
    frame(); // grows the pools and the lists once
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = g_allocations.load();
        frame();
        allocations += g_allocations.load() - before;
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * n));
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
}

void BM_QueueFlushStateSorted(benchmark::State& state) { BM_QueueFlush(state, RenderQueue::SORT_STATE); }
void BM_QueueFlushFarToNear(benchmark::State& state) { BM_QueueFlush(state, RenderQueue::SORT_FAR_TO_NEAR); }

// Sorting alone: a single-material queue without a global shader draws
// nothing, so its flush is the far-to-near key sort and the reset; the fill
// is left out of the timing.
void BM_QueueSortOnly(benchmark::State& state)
{
    const std::size_t n = std::size_t(state.range(0));
    quarn::core::RefPtr<Shader> shader = new Shader;
    const std::vector<float> distance = depths(n);
    quarn::render::SingleMaterialRenderQueue queue;
    queue.sortMode = RenderQueue::SORT_FAR_TO_NEAR;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < n; ++i)
            queue.addDrawItem(nullptr, nullptr, shader.get())->depth = distance[i];
        state.ResumeTiming();
        queue.flush(quarn::render::RenderRequest{});
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * n));
}

// The anchor: the same number of bare keys, descending.
void BM_StdSortKeys(benchmark::State& state)
{
    const std::size_t n = std::size_t(state.range(0));
    const std::vector<float> distance = depths(n);
    std::vector<std::uint64_t> keys(n);
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t bits;
            std::memcpy(&bits, &distance[i], sizeof bits);
            keys[i] = bits;
        }
        std::sort(keys.begin(), keys.end(), std::greater<>());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * n));
}

// The jobs' vertex buffer is empty, so a flush measures filling, sorting and
// the state loop without drawing.
BENCHMARK(BM_StdSortKeys)->Arg(10000)->Arg(100000);
BENCHMARK(BM_QueueSortOnly)->Arg(10000)->Arg(100000);
BENCHMARK(BM_QueueFlushFarToNear)->Arg(10000)->Arg(100000);
BENCHMARK(BM_QueueFlushStateSorted)->Arg(10000)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
