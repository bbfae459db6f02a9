// The three stripifiers on a closed rock-like mesh of about 100k triangles,
// beside meshoptimizer's stripify (strips joined by degenerate triangles) as
// the anchor. Before timing, every output is unstripified by meshoptimizer
// and must give back each input triangle once with its winding. The
// "indices" counter is the output size; "vs_anchor" divides it by the
// anchor's.
#include <benchmark/benchmark.h>

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "bench/ratioreporter.h"
#include "bench/spheremesh.h"
#include "quarn/modules/lib3ds/nvtristrip.h"
#include "quarn/modules/mesh/edgestriper.h"
#include "quarn/modules/mesh/trianglestripper.h"

namespace {

using Tri = std::array<std::uint32_t, 3>;

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) uses a tiny mesh.
const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;

// Built on the first call. The full mesh has 2 * 316 * 158 = 99,856 triangles and 316 * 158 + 2 =
// 49,930 vertices; the vertex count must stay within 65,536 for the 16-bit copies that words()
// makes. The smoke mesh has 224 triangles and 114 vertices.
const quarnbench::SphereMesh& mesh()
{
    static const quarnbench::SphereMesh sphere = SMOKE ? quarnbench::SphereMesh(16, 8, 0.1f, 7)
                                                       : quarnbench::SphereMesh(316, 159, 0.1f, 7);
    return sphere;
}

// What each stripifier hands a renderer: lists and strips of indices.
struct Output
{
    // One inner vector per strip, while `list` holds the loose triangles of all groups, three
    // indices each.
    std::vector<std::vector<std::uint32_t>> strips;
    std::vector<std::uint32_t> list;

    std::size_t size() const
    {
        std::size_t n = list.size();
        for (const auto& s : strips)
            n += s.size();
        return n;
    }
};

Output runTriangleStripper()
{
    std::vector<quarn::mesh::TriangleStripper::PrimitiveGroup> groups;
    quarn::mesh::TriangleStripper(mesh().indices).strip(groups);
    Output out;
    for (auto& g : groups) {
        if (g.type == quarn::mesh::TriangleStripper::GROUP_TRIANGLE_STRIP)
            out.strips.push_back(std::move(g.indices));
        else
            out.list.insert(out.list.end(), g.indices.begin(), g.indices.end());
    }
    return out;
}

// An empty Output stands for failure: it covers no triangle, so the check in measure() rejects it
// and nothing is timed.
Output runEdgeStriper(const std::vector<std::uint16_t>& words)
{
    quarn::mesh::EdgeStriper::CreateInfo info;
    info.faceCount = std::uint32_t(words.size() / 3);
    info.indices16 = words.data();
    info.askForWords = true;
    info.oneSided = true;
    info.sortedStarts = true;
    info.connectAllStrips = true;
    quarn::mesh::EdgeStriper striper;
    quarn::mesh::EdgeStriper::Result result;
    Output out;
    // With all strips connected exactly one is expected, and only its length is read below.
    if (!striper.init(info) || !striper.compute(result) || result.stripCount != 1)
        return out;
    // The result is read as 16-bit indices because askForWords is set, and copied while the
    // striper still exists.
    const auto* indices = static_cast<const std::uint16_t*>(result.stripIndices);
    out.strips.emplace_back(indices, indices + result.stripLengths[0]);
    return out;
}

Output runKit(const std::vector<std::uint16_t>& words)
{
    quarn::lib3ds::nvtristrip::setStitchStrips(true);
    // Starts as null so that the delete[] below is harmless if no groups are handed back;
    // otherwise the array is this function's to free, once its indices are copied.
    quarn::lib3ds::nvtristrip::PrimitiveGroup* groups = nullptr;
    std::uint16_t count = 0;
    Output out;
    if (quarn::lib3ds::nvtristrip::generateStrips(words.data(), std::uint32_t(words.size()), &groups, &count)) {
        for (std::uint16_t g = 0; g < count; ++g) {
            const std::uint16_t* begin = groups[g].indices;
            const std::uint16_t* end = begin + groups[g].numIndices;
            if (groups[g].type == quarn::lib3ds::nvtristrip::PT_STRIP)
                out.strips.emplace_back(begin, end);
            else
                out.list.insert(out.list.end(), begin, end);
        }
    }
    delete[] groups;
    return out;
}

Output runMeshopt()
{
    const std::vector<std::uint32_t>& indices = mesh().indices;
    std::vector<std::uint32_t> strip(meshopt_stripifyBound(indices.size()));
    // The buffer is sized for the worst case, then cut to the length returned. The final 0 asks
    // for degenerate triangles between strips instead of a restart index.
    strip.resize(meshopt_stripify(strip.data(), indices.data(), indices.size(), mesh().positions.size(), 0));
    Output out;
    out.strips.push_back(std::move(strip));
    return out;
}

std::vector<std::uint16_t> words()
{
    return std::vector<std::uint16_t>(mesh().indices.begin(), mesh().indices.end());
}

// Rotates the smallest index to the front, which keeps the winding: (7, 2, 5) becomes (2, 5, 7),
// while the reversed (5, 2, 7) becomes (2, 7, 5) and so counts as another triangle.
Tri canonical(Tri t)
{
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

void tally(std::map<Tri, int>& count, const std::vector<std::uint32_t>& list)
{
    // Written as k + 2 < size because size - 2 would wrap around for an empty list.
    for (std::size_t k = 0; k + 2 < list.size(); k += 3)
        ++count[canonical({list[k], list[k + 1], list[k + 2]})];
}

// Each input triangle once, with its winding, read back through the anchor's
// own unstripify.
bool coversTheMesh(const Output& out)
{
    // Comparing counts catches every kind of error: a lost triangle lacks its key, a doubled one
    // counts 2 against 1, and a flipped one sits under another key.
    std::map<Tri, int> want, got;
    tally(want, mesh().indices);
    tally(got, out.list);
    for (const auto& strip : out.strips) {
        std::vector<std::uint32_t> list(meshopt_unstripifyBound(strip.size()));
        // Unstripify drops the degenerate triangles that join strips, so they are not tallied. No
        // vertex has the index ~0u, so nothing in a strip is taken for a restart.
        list.resize(meshopt_unstripify(list.data(), strip.data(), strip.size(), ~0u));
        tally(got, list);
    }
    return got == want;
}

// Computed once, on the first call from measure(), which comes after the timed loop.
std::size_t anchorSize()
{
    static const std::size_t size = runMeshopt().size();
    return size;
}

template <class Run> void measure(benchmark::State& state, Run run)
{
    // This untimed run also builds the mesh if it does not exist yet, keeping that out of the
    // figures.
    Output out = run();
    if (!coversTheMesh(out)) {
        state.SkipWithError("the strips do not give back every triangle once with its winding");
        return;
    }
    for (auto _ : state) {
        // Each round also frees the output of the round before; the counters below describe the
        // last one.
        out = run();
        benchmark::DoNotOptimize(out.strips.data());
    }
    state.counters["strips"] = double(out.strips.size());
    state.counters["indices"] = double(out.size());
    // Below 1 means fewer indices than the anchor; MeshoptStripify itself gives 1.
    state.counters["vs_anchor"] = double(out.size()) / double(anchorSize());
    state.counters["triangles"] = double(mesh().triangleCount());
}

void TriangleStripper(benchmark::State& state)
{
    measure(state, runTriangleStripper);
}
BENCHMARK(TriangleStripper)->Unit(benchmark::kMillisecond);

void EdgeStriper(benchmark::State& state)
{
    // Narrowed to 16 bits ahead of measure(), so the conversion is not timed; the lambda refers to
    // this vector, which outlives the call.
    const std::vector<std::uint16_t> input = words();
    measure(state, [&] { return runEdgeStriper(input); });
}
BENCHMARK(EdgeStriper)->Unit(benchmark::kMillisecond);

void StripKit(benchmark::State& state)
{
    const std::vector<std::uint16_t> input = words();
    measure(state, [&] { return runKit(input); });
}
BENCHMARK(StripKit)->Unit(benchmark::kMillisecond);

void MeshoptStripify(benchmark::State& state)
{
    measure(state, runMeshopt);
}
BENCHMARK(MeshoptStripify)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // These are the names BENCHMARK takes from the functions above, so renaming a function means
    // changing its pair here.
    return quarnbench::runWithRatios(argc, argv,
                                     {{"TriangleStripper", "MeshoptStripify"},
                                      {"EdgeStriper", "MeshoptStripify"},
                                      {"StripKit", "MeshoptStripify"}});
}
