// Reading a level cache of 5,000 entities, each on a node of its own below
// the level node: every other one a level piece on a node with a shared box
// mesh, every tenth node with a box mesh of its own. Three rows, each reporting
// the cache file's bytes per second:
//  - ReadLevelCache: LevelSerialization::read, the whole way from the file
//    found through the asset manager into a world model;
//  - DecodeLevelCache: the file's bytes from memory to the root object
//    (header, checksum, the type check, the object graph);
//  - PlainGraphLoad, the anchor: the same object graph loaded by the
//    engine's serializer alone, without the header and the type check.
// The ratio of the last two shows what the cache's own checks cost.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/pebblewick/level/levelcachefile.h"
#include "apps/pebblewick/level/levelserialization.h"
#include "apps/pebblewick/model/genericentity.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "bench/ratioreporter.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/objects/box.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "quarn/physics/nullspace.h"
#include "quarn/serialize/serializer.h"
#include "tests/support/bufferdisplay.h"

namespace {

using quarn::pebblewick::LevelCacheFile;
using quarn::pebblewick::LevelSerialization;

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) only checks that
// the benchmark works, on a small level.
const int ENTITIES = std::getenv("QUARN_BENCH_SMOKE") ? 200 : 5000;

quarn::objects::MeshRefPtr boxMesh()
{
    quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(1.0f);
    box->updateMeshIfDirty();
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    mesh->loadVisual(box.get());
    mesh->setMaterial(nullptr);
    for (const quarn::objects::SubMeshRefPtr& subMesh : mesh->getSubMeshes())
        subMesh->setMaterial(nullptr);
    return mesh;
}

// The cache file written once for all rows, in a folder of its own that
// the asset manager searches.
class CacheFixture
{
public:
    CacheFixture()
    {
        quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
        quarn::core::debug::StackTrace::enabled = false;
        quarn::graphics::Display::setInstance(new quarn::test::BufferDisplay<>());
        m_folder = std::filesystem::temp_directory_path() / ("levelcachebench_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        write();
        quarn::assets::AssetManager::instanceMutable().registerProvider(
            new quarn::assets::providers::FileSystemProvider(m_folder.string()));
        std::ifstream in(m_folder / "bench.level", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        file = bytes.str();
        graph = file.substr(LevelCacheFile::HEADER_SIZE);
    }

    ~CacheFixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string file;
    std::string graph;
    quarn::core::RefPtr<quarn::physics::Space> space = new quarn::physics::NullSpace;

private:
    void write()
    {
        quarn::pebblewick::WorldModel world(space.get());
        quarn::objects::NodeRefPtr levelNode = new quarn::objects::Node;
        quarn::objects::MeshRefPtr mesh = boxMesh();
        for (int i = 0; i < ENTITIES; ++i) {
            const std::string name = "piece" + std::to_string(i);
            quarn::objects::MeshRefPtr own = i % 10 == 0 ? boxMesh() : nullptr;
            quarn::objects::Node* node = quarn::objects::Node::createChild(name, levelNode.get(),
                                                                           own     ? own.get()
                                                                           : i % 2 ? mesh.get()
                                                                                   : nullptr);
            node->setTranslation(quarn::math::Vector(float(i), 0.0f, float(i % 7), 1.0f));
            quarn::pebblewick::EntityRefPtr entity;
            if (i % 2) {
                auto* statical = new quarn::pebblewick::Statical;
                statical->setNoLOD(i % 3 == 0);
                entity = statical;
            } else {
                auto* generic = new quarn::pebblewick::GenericEntity;
                generic->setType("marker");
                entity = generic;
            }
            entity->setNode(node);
            entity->setName(name);
            entity->setMass(float(i));
            world.addEntity(entity.get());
        }
        LevelSerialization::write(world, levelNode.get(), (m_folder / "bench.level").string());
        world.shutdown();
    }

    std::filesystem::path m_folder;
};

CacheFixture& fixture()
{
    static CacheFixture made;
    return made;
}

void reportBytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["entities"] = ENTITIES;
    state.counters["file MB"] = static_cast<double>(bytes) / 1e6;
}

void ReadLevelCache(benchmark::State& state)
{
    CacheFixture& cache = fixture();
    quarn::pebblewick::WorldModel world(cache.space.get());
    for (auto _ : state) {
        quarn::objects::NodeRefPtr levelNode;
        LevelSerialization::read("bench.level", world, [&](quarn::objects::Node* node) { levelNode = node; });
        state.PauseTiming();
        if (world.getEntities().size() != std::size_t(ENTITIES))
            state.SkipWithError("entities missing");
        world.removeAllEntities();
        levelNode = nullptr;
        state.ResumeTiming();
    }
    world.shutdown();
    reportBytes(state, cache.file.size());
}

void DecodeLevelCache(benchmark::State& state)
{
    CacheFixture& cache = fixture();
    LevelSerialization::registerMeshSerializer();
    for (auto _ : state) {
        std::istringstream in(cache.file);
        quarn::core::RefCountedRefPtr root(LevelCacheFile::decode(in).getRefCounted());
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root = nullptr;
        state.ResumeTiming();
    }
    LevelSerialization::unregisterMeshSerializer();
    reportBytes(state, cache.file.size());
}

void PlainGraphLoad(benchmark::State& state)
{
    CacheFixture& cache = fixture();
    LevelSerialization::registerMeshSerializer();
    for (auto _ : state) {
        std::istringstream in(cache.graph);
        quarn::core::RefCountedRefPtr root(quarn::serialize::Serializer::loadFromStream(in).getRefCounted());
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root = nullptr;
        state.ResumeTiming();
    }
    LevelSerialization::unregisterMeshSerializer();
    reportBytes(state, cache.graph.size());
}

BENCHMARK(ReadLevelCache)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeLevelCache)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainGraphLoad)->Unit(benchmark::kMillisecond);

} // namespace

// The level program's main: every row of bench/level/ runs, and the ratio
// of the cache rows follows the table.
int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv, {{"DecodeLevelCache", "PlainGraphLoad"}});
}
