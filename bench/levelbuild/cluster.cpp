// Level-of-detail building of generated static boxes: 100, 1,000 and
// 10,000 boxes of mixed sizes scattered over a square, grouped in sixteen
// passes and their far levels baked (no textures, so no atlas is written).
// The grouping is quadratic per pass: ten times the pieces should cost at
// most a hundred times the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "apps/pebblewick/level/lodbuilder.h"
#include "quarn/core/logger.h"
#include "quarn/objects/box.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"

namespace {

quarn::objects::MeshRefPtr clusterBox(float size)
{
    quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(size);
    box->updateMeshIfDirty();
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    mesh->loadVisual(box.get());
    mesh->setMaterial(nullptr);
    for (const quarn::objects::SubMeshRefPtr& subMesh : mesh->getSubMeshes())
        subMesh->setMaterial(nullptr);
    return mesh;
}

// Pieces on a grid with a little jitter, in three sizes, about one box
// length apart, so that neighbourhoods form from the first pass on.
quarn::objects::NodeRefPtr clusterScene(int count)
{
    static const std::vector<quarn::objects::MeshRefPtr> meshes = {clusterBox(1.0f), clusterBox(1.5f),
                                                                   clusterBox(3.0f)};
    quarn::objects::NodeRefPtr group = new quarn::objects::Node;
    int side = 1;
    while (side * side < count)
        ++side;
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 16) & 0x7fff) / 32767.0f;
    };
    for (int i = 0; i < count; ++i) {
        quarn::objects::Node* node = quarn::objects::Node::createChild(
            "box" + std::to_string(i), group.get(), meshes[std::size_t(i % 3)].get());
        node->setTranslation(quarn::math::Vector(float(i % side) * 2.0f + next(), 0.0f,
                                                 float(i / side) * 2.0f + next()));
    }
    return group;
}

void ClusterAndBakeBoxes(benchmark::State& state)
{
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        quarn::objects::NodeRefPtr group = clusterScene(count);
        state.ResumeTiming();
        quarn::pebblewick::renderer::LODNodeRefPtr root =
            quarn::pebblewick::renderer::bakeLodTextures(100.0f, *group, "bench_cluster");
        benchmark::DoNotOptimize(root.get());
    }
    state.SetComplexityN(count);
}

} // namespace

BENCHMARK(ClusterAndBakeBoxes)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(std::getenv("QUARN_BENCH_SMOKE") ? 1000 : 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
