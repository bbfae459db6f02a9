// The vegetation tree's build and box query over many plants, beside a sort
// and a linear scan of the same items (and nanoflann's k-d tree with the
// heavy anchors); the quad-sprite expansion beside a plain copy of the bytes
// it writes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/random.h"
#include "quarn/modules/fx/vegetationbsptree.h"
#include "quarn/visuals/quadspritecrowd.h"
#include "tests/support/bufferdisplay.h"

#ifdef QUARN_BENCH_NANOFLANN
#include <nanoflann.hpp>
#endif

namespace {

using quarn::fx::VegetationBSPTree;
using quarn::fx::VegetationItem;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::math::Vector;

const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;
const unsigned ITEMS = SMOKE ? 1000 : 100000;
const unsigned SPRITES = SMOKE ? 100 : 10000;

using BufferDisplay = quarn::test::BufferDisplay<>;

const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new BufferDisplay);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_WARNING);
    return true;
}();

// Plants over a 1000 x 1000 field, heights up to 20.
std::vector<Vector> points()
{
    static std::vector<Vector> cached;
    if (cached.empty()) {
        quarn::math::Random random(42);
        for (unsigned i = 0; i < ITEMS; ++i)
            cached.emplace_back(float(random.next() * 1000), float(random.next() * 20), float(random.next() * 1000), 1.0f);
    }
    return cached;
}

VegetationBSPTree& builtTree()
{
    static VegetationBSPTree* tree = [] {
        auto* made = new VegetationBSPTree;
        for (const Vector& p : points())
            made->addInstance(p, 1.0f, 0.0f);
        made->buildTree();
        return made;
    }();
    return *tree;
}

// A view-sized box: about 1 % of the field.
const Vector BOX_MIN(400, -1, 400, 1), BOX_MAX(500, 30, 500, 1);

void TreeBuild(benchmark::State& state)
{
    VegetationBSPTree tree;
    for (const Vector& p : points())
        tree.addInstance(p, 1.0f, 0.0f);
    for (auto _ : state) {
        tree.buildTree();
        benchmark::DoNotOptimize(tree.getTree().data());
    }
}

void SortAnchor(benchmark::State& state)
{
    const std::vector<Vector> source = points();
    for (auto _ : state) {
        std::vector<Vector> copy = source;
        std::sort(copy.begin(), copy.end(), [](const Vector& a, const Vector& b) { return a.x < b.x; });
        benchmark::DoNotOptimize(copy.data());
    }
}

void BoxQuery(benchmark::State& state)
{
    VegetationBSPTree& tree = builtTree();
    for (auto _ : state) {
        unsigned found = 0;
        tree.query(BOX_MIN, BOX_MAX, [&found](const VegetationItem&) { ++found; });
        benchmark::DoNotOptimize(found);
    }
}

void LinearScanAnchor(benchmark::State& state)
{
    const std::vector<Vector> source = points();
    for (auto _ : state) {
        unsigned found = 0;
        for (const Vector& p : source)
            found += p.x >= BOX_MIN.x && p.x <= BOX_MAX.x && p.z >= BOX_MIN.z && p.z <= BOX_MAX.z;
        benchmark::DoNotOptimize(found);
    }
}

#ifdef QUARN_BENCH_NANOFLANN
struct Cloud
{
    std::vector<Vector> pts = points();
    std::size_t kdtree_get_point_count() const { return pts.size(); }
    float kdtree_get_pt(std::size_t i, std::size_t d) const { return d == 0 ? pts[i].x : d == 1 ? pts[i].y : pts[i].z; }
    template <class B> bool kdtree_get_bbox(B&) const { return false; }
};
using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3>;

void NanoflannBuild(benchmark::State& state)
{
    Cloud cloud;
    for (auto _ : state) {
        KdTree index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
        index.buildIndex();
        benchmark::DoNotOptimize(&index);
    }
}

// The sphere around the query box, the nearest a radius search gets to it.
void NanoflannRadiusQuery(benchmark::State& state)
{
    Cloud cloud;
    KdTree index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    index.buildIndex();
    const float centre[3] = {450, 14.5f, 450};
    const float radius = 50 * 50 + 50 * 50 + 15.5f * 15.5f;
    std::vector<std::pair<std::uint32_t, float>> matches;
    for (auto _ : state) {
        matches.clear();
        benchmark::DoNotOptimize(index.radiusSearch(centre, radius, matches, nanoflann::SearchParams()));
    }
}
BENCHMARK(NanoflannBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(NanoflannRadiusQuery)->Unit(benchmark::kMicrosecond);
#endif

quarn::visuals::QuadSpriteCrowd& spriteCrowd()
{
    static auto* crowd = [] {
        auto* made = new quarn::visuals::QuadSpriteCrowd;
        made->addReference();
        made->updateMeshIfDirty();
        VertexBuffer* buffer = made->getVertexBuffer();
        buffer->setCount(SPRITES);
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
        std::memset(lock.as<std::uint8_t>(), 0, std::size_t(SPRITES) * 24);
        for (unsigned i = 0; i < SPRITES; ++i) {
            const float at[3] = {float(i % 100), float(i / 100), 0};
            std::memcpy(lock.as<std::uint8_t>() + i * 24, at, sizeof at);
        }
        return made;
    }();
    return *crowd;
}

void QuadSpriteExpansion(benchmark::State& state)
{
    quarn::visuals::QuadSpriteCrowd& crowd = spriteCrowd();
    crowd.updateCrowd();
    for (auto _ : state)
        crowd.updateCrowd();
}

// Writing the same 4 x 32 bytes per sprite as one copy.
void CopyAnchor(benchmark::State& state)
{
    std::vector<std::uint8_t> source(std::size_t(SPRITES) * 128, 1), target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    }
}

BENCHMARK(TreeBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(SortAnchor)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(LinearScanAnchor)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuadSpriteExpansion)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyAnchor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv,
        {{"TreeBuild", "SortAnchor"}, {"BoxQuery", "LinearScanAnchor"}, {"QuadSpriteExpansion", "CopyAnchor"},
         {"TreeBuild", "NanoflannBuild"}, {"BoxQuery", "NanoflannRadiusQuery"}});
}
