// The vertex-cache optimiser beside meshoptimizer's optimizeVertexCache as the
// anchor, on closed rock-like meshes of 10k, 100k and 1M triangles whose
// triangles come in a shuffled order. Before timing, every output must hold
// each input triangle once with its winding. Counters: the average cache miss
// ratio (misses per triangle) of the output in FIFO caches of 16 and 32 entries
// and an LRU cache of 24, and each divided by the anchor's ("vs_anchor").
#include <benchmark/benchmark.h>

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "bench/ratioreporter.h"
#include "bench/spheremesh.h"
#include "quarn/modules/mesh/vertexcacheoptimizer.h"

namespace {

using Tri = std::array<std::uint32_t, 3>;

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) uses a tiny mesh.
const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;

struct Input
{
    std::vector<std::uint32_t> indices;
    std::uint32_t vertexCount = 0;
};

// About `triangles` triangles in a shuffled order, each keeping its corners.
const Input& input(std::int64_t triangles)
{
    static std::map<std::int64_t, Input> made;
    auto found = made.find(triangles);
    if (found != made.end())
        return found->second;
    const std::uint32_t stacks = SMOKE ? 8 : std::uint32_t(std::sqrt(double(triangles) / 4.0)) + 1;
    const std::uint32_t slices = SMOKE ? 16 : std::uint32_t(triangles / (2 * (stacks - 1)));
    quarnbench::SphereMesh sphere(slices, stacks, 0.1f, 7);
    std::vector<Tri> tris(sphere.triangleCount());
    for (std::size_t t = 0; t < tris.size(); ++t)
        tris[t] = {sphere.indices[3 * t], sphere.indices[3 * t + 1], sphere.indices[3 * t + 2]};
    std::shuffle(tris.begin(), tris.end(), std::mt19937(11));
    Input& in = made[triangles];
    for (const Tri& t : tris)
        in.indices.insert(in.indices.end(), t.begin(), t.end());
    in.vertexCount = std::uint32_t(sphere.positions.size());
    return in;
}

double fifoAcmr(const std::vector<std::uint32_t>& indices, std::uint32_t vertexCount, std::size_t size)
{
    std::vector<std::uint64_t> stamp(vertexCount, 0);
    std::uint64_t misses = 0;
    for (std::uint32_t v : indices)
        if (stamp[v] == 0 || misses - stamp[v] + 1 > size)
            stamp[v] = ++misses;
    return double(misses) / double(indices.size() / 3);
}

double lruAcmr(const std::vector<std::uint32_t>& indices, std::size_t size)
{
    std::deque<std::uint32_t> cache;
    std::uint64_t misses = 0;
    for (std::uint32_t v : indices) {
        auto at = std::find(cache.begin(), cache.end(), v);
        if (at != cache.end())
            cache.erase(at);
        else
            ++misses;
        cache.push_front(v);
        if (cache.size() > size)
            cache.pop_back();
    }
    return double(misses) / double(indices.size() / 3);
}

std::vector<std::uint32_t> runOptimizer(const Input& in)
{
    const std::vector<std::uint32_t> order = quarn::mesh::VertexCacheOptimizer::optimize(in.indices, in.vertexCount);
    std::vector<std::uint32_t> out;
    out.reserve(in.indices.size());
    for (std::uint32_t t : order)
        out.insert(out.end(), in.indices.begin() + 3 * t, in.indices.begin() + 3 * t + 3);
    return out;
}

std::vector<std::uint32_t> runMeshopt(const Input& in)
{
    std::vector<std::uint32_t> out(in.indices.size());
    meshopt_optimizeVertexCache(out.data(), in.indices.data(), in.indices.size(), in.vertexCount);
    return out;
}

// Each triangle as its rotation that starts at the smallest corner.
std::vector<Tri> canonical(const std::vector<std::uint32_t>& indices)
{
    std::vector<Tri> tris;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Tri t{indices[i], indices[i + 1], indices[i + 2]};
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        tris.push_back(t);
    }
    std::sort(tris.begin(), tris.end());
    return tris;
}

template <class RunT>
void measure(benchmark::State& state, RunT run)
{
    const Input& in = input(state.range(0));
    const std::vector<std::uint32_t> out = run(in);
    if (canonical(out) != canonical(in.indices)) {
        state.SkipWithError("the triangles changed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(run(in));
    const std::vector<std::uint32_t> anchor = runMeshopt(in);
    const double fifo16 = fifoAcmr(out, in.vertexCount, 16), fifo32 = fifoAcmr(out, in.vertexCount, 32);
    const double lru24 = lruAcmr(out, 24);
    state.counters["fifo16"] = fifo16;
    state.counters["fifo32"] = fifo32;
    state.counters["lru24"] = lru24;
    state.counters["fifo16_vs_anchor"] = fifo16 / fifoAcmr(anchor, in.vertexCount, 16);
    state.counters["fifo32_vs_anchor"] = fifo32 / fifoAcmr(anchor, in.vertexCount, 32);
    state.counters["lru24_vs_anchor"] = lru24 / lruAcmr(anchor, 24);
    state.counters["triangles"] = double(in.indices.size() / 3);
}

void VertexCacheOptimizer(benchmark::State& state) { measure(state, runOptimizer); }
BENCHMARK(VertexCacheOptimizer)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000);

void MeshoptOptimizeVertexCache(benchmark::State& state) { measure(state, runMeshopt); }
BENCHMARK(MeshoptOptimizeVertexCache)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000);

} // namespace

int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv,
                                     {{"VertexCacheOptimizer/10000", "MeshoptOptimizeVertexCache/10000"},
                                      {"VertexCacheOptimizer/100000", "MeshoptOptimizeVertexCache/100000"},
                                      {"VertexCacheOptimizer/1000000", "MeshoptOptimizeVertexCache/1000000"}});
}
