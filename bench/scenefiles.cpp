// Saves and loads a scene of about 10,000 nodes whose 10,000 meshes hold a
// million vertices, in the binary and the XML form, the loads through the
// scene loader as the game does. Each reports its MB/s over the file's size.
// Anchors in the same run: the XML form for the binary one (the binary load
// is meant to be at least ten times faster), and a plain copy of the binary
// file's bytes out of the stream for the binary load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/grid.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/scene/scene.h"
#include "quarn/scene/sceneloader.h"
#include "quarn/scene/sceneresource.h"
#include "quarn/scene/scopedserializer.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "tests/support/bufferdisplay.h"

namespace {

using quarn::scene::Scene;
using quarn::scene::SceneRefPtr;

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) uses 100 leaves.
const int GROUPS = std::getenv("QUARN_BENCH_SMOKE") ? 10 : 100;
const int LEAVES_PER_GROUP = GROUPS;
// A 10 x 10 grid: 100 vertices per mesh.
const std::uint32_t GRID_POINTS = 10;

// Keeps buffers in memory, as a display does before uploading them.
using BufferDisplay = quarn::test::BufferDisplay<>;

const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new BufferDisplay);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_WARNING);
    quarn::core::debug::StackTrace::enabled = false;
    return true;
}();

// Groups of leaves under the scene; every leaf carries a mesh of its own.
SceneRefPtr makeScene(std::uint64_t& vertices)
{
    quarn::core::RefPtr<quarn::objects::Grid> grid(new quarn::objects::Grid(1.0f, 1.0f, GRID_POINTS, GRID_POINTS));
    grid->updateMeshIfDirty();
    SceneRefPtr scene(new Scene);
    scene->setName("level");
    vertices = 0;
    for (int g = 0; g < GROUPS; ++g) {
        quarn::objects::Node* group = quarn::objects::Node::createChild("group" + std::to_string(g), scene.get(), nullptr);
        group->setTranslationXYZ(static_cast<float>(g), 0.0f, 0.0f);
        for (int l = 0; l < LEAVES_PER_GROUP; ++l) {
            quarn::objects::MeshRefPtr mesh(new quarn::objects::Mesh);
            mesh->loadVisual(grid.get());
            // Materials have serializers of their own; the geometry is measured.
            mesh->setMaterial(nullptr);
            for (const quarn::objects::SubMeshRefPtr& subMesh : mesh->getSubMeshes())
                subMesh->setMaterial(nullptr);
            vertices += mesh->getVertexBuffer()->getVertexCount();
            quarn::objects::Node* leaf = quarn::objects::Node::createChild("leaf" + std::to_string(l), group, mesh.get());
            leaf->setTranslationXYZ(0.0f, static_cast<float>(l), 0.0f);
        }
    }
    return scene;
}

// Saves as a scene build does: meshes through the mesh serializer, buffers
// through the display's.
std::string saveScene(Scene& scene, quarn::serialize::SaveToken& token)
{
    quarn::scene::ScopedSerializer mesh(quarn::reflect::TypeInfoPtr::of<quarn::objects::Mesh>(),
                                        quarn::scene::createSerializerByName("quarn::visuals::MeshSerializer"));
    quarn::scene::ScopedGraphicsSerializers graphics;
    std::ostringstream out;
    quarn::serialize::Serializer::saveToStream(out, quarn::reflect::Value(&scene), token);
    return out.str();
}

template <class Token>
std::string sceneFile()
{
    std::uint64_t vertices = 0;
    SceneRefPtr scene = makeScene(vertices);
    Token token;
    return saveScene(*scene, token);
}

void report(benchmark::State& state, std::size_t fileBytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes));
    state.counters["file MB"] = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
}

template <class Token>
void saveBench(benchmark::State& state)
{
    std::uint64_t vertices = 0;
    SceneRefPtr scene = makeScene(vertices);
    std::size_t bytes = 0;
    for (auto _ : state) {
        Token token;
        bytes = saveScene(*scene, token).size();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    report(state, bytes);
}

template <class Token>
void loadBench(benchmark::State& state)
{
    const std::string file = sceneFile<Token>();
    std::size_t nodes = 0;
    for (auto _ : state) {
        std::istringstream in(file);
        quarn::assets::ResourceRefPtr resource = quarn::scene::SceneLoader().load(in);
        auto* scene = resource ? dynamic_cast<Scene*>(resource->data()) : nullptr;
        if (!scene) {
            state.SkipWithError("the scene did not load");
            return;
        }
        nodes = scene->getChildren().size();
    }
    state.counters["groups"] = static_cast<double>(nodes);
    report(state, file.size());
}

// Every byte of the binary file out of a stream into memory: the floor any
// load of that file stands on.
void copyBench(benchmark::State& state)
{
    const std::string file = sceneFile<quarn::serialize::BinarySaveToken>();
    std::vector<char> bytes(file.size());
    for (auto _ : state) {
        std::istringstream in(file);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    report(state, file.size());
}

} // namespace

BENCHMARK(saveBench<quarn::serialize::BinarySaveToken>)->Name("scenefiles/binary/save")->Unit(benchmark::kMillisecond);
BENCHMARK(loadBench<quarn::serialize::BinarySaveToken>)->Name("scenefiles/binary/load")->Unit(benchmark::kMillisecond);
BENCHMARK(saveBench<quarn::serialize::XMLSaveToken>)->Name("scenefiles/xml/save")->Unit(benchmark::kMillisecond);
BENCHMARK(loadBench<quarn::serialize::XMLSaveToken>)->Name("scenefiles/xml/load")->Unit(benchmark::kMillisecond);
BENCHMARK(copyBench)->Name("scenefiles/binary/copy")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv,
                                     {{"scenefiles/binary/load", "scenefiles/xml/load"},
                                      {"scenefiles/binary/save", "scenefiles/xml/save"},
                                      {"scenefiles/binary/load", "scenefiles/binary/copy"}});
}
