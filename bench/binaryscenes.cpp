// B3D and 3DS import of generated grids from 10k to 1M triangles, in MB/s,
// beside assimp reading the same bytes (with QUARN_BENCH_HEAVY_ANCHORS) and
// beside a plain copy of the bytes through a stream.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/graphics/display.h"
#include "quarn/io/constmemorybuffer.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/core/logger.h"
#include "quarn/modules/import/b3dimporter.h"
#include "quarn/modules/lib3ds/lib3dsimporter.h"
#include "quarn/scene/scene.h"
#include "tests/quarn/modules/import/b3dwriter.h"
#include "tests/quarn/modules/lib3ds/writer3ds.h"
#include "tests/support/bufferdisplay.h"

#ifdef QUARN_BENCH_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

namespace {

using quarn::import::test::B3DWriter;
using quarn::lib3ds::test::Writer3ds;

// Generates grid scenes as B3D and 3DS bytes in memory and times importing them. Grid supplies the
// points and triangles, b3dFile() and file3ds() write them out, and fileOf() keeps each result so
// that an importer and its anchors read the same bytes. main() sets up the display, registers each
// benchmark for each size, and pairs importers with anchors by name for the ratio report. Setting
// QUARN_BENCH_SMOKE cuts the sizes to a single small one.
bool smoke() { return std::getenv("QUARN_BENCH_SMOKE") != nullptr; }

using BufferDisplay = quarn::test::BufferDisplay<>;

// A grid of columns x rows cells, two triangles each, spread over 0 .. 1.
struct Grid
{
    int columns;
    int rows;
    // A grid has one more point than cells along each side, and neighbouring cells share their
    // points.
    int points() const { return (columns + 1) * (rows + 1); }
    // Points are numbered along a row first. With 100 columns, point 205 is 205 % 101 = 3 across
    // and 205 / 101 = 2 up, so x is 0.03. Both columns and rows must be above zero, since x and y
    // divide by them.
    float x(int v) const { return float(v % (columns + 1)) / float(columns); }
    float y(int v) const { return float(v / (columns + 1)) / float(rows); }
    template <class Add> void triangles(Add add) const
    {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // With 100 columns the first cell yields (0, 1, 101) and (1, 102, 101): both
                // triangles share the diagonal and wind the same way.
                const int v = r * (columns + 1) + c;
                add(v, v + 1, v + columns + 1);
                add(v + 1, v + columns + 2, v + columns + 1);
            }
    }
};

std::string b3dFile(int triangles)
{
    // A row of 100 cells holds 200 triangles, so 10,000 triangles make 50 rows. The count should
    // be a multiple of 200, because the division drops any remainder.
    const Grid grid{100, triangles / 200};
    B3DWriter w;
    w.begin("BRUS").i(0).s("stone").fs({1, 1, 1, 1, 0}).is({1, 0}).end();
    // The three numbers opening VRTS say what each vertex carries: normals, and one texture
    // coordinate set of two values. The loop below must therefore write exactly eight floats per
    // point: position, normal, coordinates.
    w.node("grid").begin("MESH").i(-1).begin("VRTS").is({1, 1, 2});
    for (int v = 0; v < grid.points(); ++v)
        w.fs({grid.x(v), grid.y(v), 0.1f * grid.x(v), 0, 0, 1, grid.x(v), grid.y(v)});
    w.end().begin("TRIS").i(0);
    grid.triangles([&](int a, int b, int c) { w.is({a, b, c}); });
    // Closes TRIS, MESH and the node, in that order. Chunks nest, so a missing end would leave the
    // enclosing sizes wrong.
    w.end().end().end();
    return w.file();
}

// 3DS meshes hold at most 65535 points and faces: the grid is cut into
// meshes of 64,000 triangles.
std::string file3ds(int triangles)
{
    Writer3ds w;
    w.material("stone");
    for (int part = 0; triangles > 0; ++part) {
        // The last mesh takes what is left: 100,000 triangles become meshes of 64,000 and 36,000.
        // A full mesh has 320 rows and 101 * 321 = 32,421 points, so the points stay under the
        // limit too.
        const int here = std::min(triangles, 64000);
        triangles -= here;
        const Grid grid{100, here / 200};
        std::vector<float> points;
        // Each part is shifted by its number along x, so the meshes lie side by side instead of on
        // top of one another.
        for (int v = 0; v < grid.points(); ++v)
            points.insert(points.end(), {grid.x(v) + float(part), grid.y(v), 0.1f * grid.x(v)});
        std::vector<std::array<int, 3>> faces;
        grid.triangles([&](int a, int b, int c) { faces.push_back({a, b, c}); });
        const std::string name = "m" + std::to_string(part);
        Lib3dsMesh* mesh = w.mesh(name.c_str(), points, faces, std::vector<std::string>(faces.size(), "stone"));
        // Every face alone in its smoothing group keeps lib3ds' normals quick.
        for (Lib3dsDword f = 0; f < mesh->faces; ++f)
            mesh->faceL[f].smoothing = 1;
        w.objectNode(name.c_str(), part);
    }
    return w.bytes();
}

const std::string& fileOf(const std::string& format, int triangles)
{
    // An empty string marks a file not yet generated. References into a std::map stay valid when
    // entries are added, so callers may hold the result while other files are made. Any format
    // other than "b3d" yields a 3DS file.
    static std::map<std::pair<std::string, int>, std::string> files;
    std::string& file = files[{format, triangles}];
    if (file.empty())
        file = format == "b3d" ? b3dFile(triangles) : file3ds(triangles);
    return file;
}

template <class ImporterT> void importWithQuarn(benchmark::State& state, const std::string& format)
{
    const std::string& bytes = fileOf(format, int(state.range(0)));
    for (auto _ : state) {
        // Buffer and stream are made anew for each pass so that reading starts at the first byte.
        // The scene is new as well, so nothing piles up from the pass before, and releasing it
        // counts towards the time.
        quarn::io::ConstMemoryBuffer buffer(bytes.data(), bytes.data() + bytes.size());
        std::istream stream(&buffer);
        quarn::core::RefPtr<quarn::scene::Scene> scene = new quarn::scene::Scene;
        ImporterT importer;
        if (!importer.importStream(stream, *scene))
            state.SkipWithError("not imported");
        benchmark::DoNotOptimize(scene.get());
    }
    // Importers and anchors all report throughput over the same file size, which makes their MB/s
    // directly comparable.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void copyAnchor(benchmark::State& state, const std::string& format)
{
    const std::string& bytes = fileOf(format, int(state.range(0)));
    // The target is allocated once outside the loop, leaving only the stream set-up and the copy
    // to be timed.
    std::vector<char> target(bytes.size());
    for (auto _ : state) {
        quarn::io::ConstMemoryBuffer buffer(bytes.data(), bytes.data() + bytes.size());
        std::istream stream(&buffer);
        stream.read(target.data(), std::streamsize(target.size()));
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

#ifdef QUARN_BENCH_ASSIMP
void assimpAnchor(benchmark::State& state, const std::string& format)
{
    const std::string& bytes = fileOf(format, int(state.range(0)));
    for (auto _ : state) {
        Assimp::Importer importer;
        // Bytes in memory have no file extension, so the format name is passed as a hint. The
        // flags are 0, so assimp runs no post-processing steps. The importer owns the scene, and
        // its release at the end of each pass is timed too.
        const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, format.c_str());
        if (!scene || scene->mNumMeshes == 0)
            state.SkipWithError(importer.GetErrorString());
        benchmark::DoNotOptimize(scene);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
#endif

} // namespace

int main(int argc, char** argv)
{
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    // Installed before any benchmark runs, because the imported meshes need a display to create
    // their vertex and index buffers.
    quarn::graphics::Display::setInstance(new BufferDisplay);
    const std::vector<int> sizes = smoke() ? std::vector<int>{2000} : std::vector<int>{10000, 100000, 1000000};
    std::vector<benchmark::internal::Benchmark*> registered = {
        benchmark::RegisterBenchmark("B3DImporter", [](benchmark::State& s) {
            importWithQuarn<quarn::import::B3DImporter>(s, "b3d");
        }),
        benchmark::RegisterBenchmark("CopyAnchor_b3d", [](benchmark::State& s) { copyAnchor(s, "b3d"); }),
        benchmark::RegisterBenchmark("Lib3dsImporter", [](benchmark::State& s) {
            importWithQuarn<quarn::lib3ds::Lib3dsImporter>(s, "3ds");
        }),
        benchmark::RegisterBenchmark("CopyAnchor_3ds", [](benchmark::State& s) { copyAnchor(s, "3ds"); }),
#ifdef QUARN_BENCH_ASSIMP
        benchmark::RegisterBenchmark("Assimp_b3d", [](benchmark::State& s) { assimpAnchor(s, "b3d"); }),
        benchmark::RegisterBenchmark("Assimp_3ds", [](benchmark::State& s) { assimpAnchor(s, "3ds"); }),
#endif
    };
    quarnbench::RatioPairs pairs;
    for (benchmark::internal::Benchmark* b : registered)
        for (const int size : sizes)
            b->Arg(size)->Unit(benchmark::kMillisecond);
    // The library appends the argument to a benchmark's name, giving for example
    // "B3DImporter/10000". The names built here must match that form and the registered names
    // exactly.
    for (const int size : sizes) {
        const std::string n = "/" + std::to_string(size);
        for (const char* anchor : {"Assimp", "CopyAnchor"}) {
            pairs.push_back({"B3DImporter" + n, std::string(anchor) + "_b3d" + n});
            pairs.push_back({"Lib3dsImporter" + n, std::string(anchor) + "_3ds" + n});
        }
    }
    return quarnbench::runWithRatios(argc, argv, pairs);
}
