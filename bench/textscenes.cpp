// Reading text scenes: a generated OBJ of about a million triangles and a
// generated Collada document, each beside the libraries that read the same
// formats (tinyobjloader and assimp, built with QUARN_BENCH_HEAVY_ANCHORS).
// Throughput is counted in bytes of the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <streambuf>
#include <string>

#include "bench/ratioreporter.h"
#include "quarn/io/constmemorybuffer.h"
#include "quarn/modules/import/collada/colladaimporter.h"
#include "quarn/modules/import/objimporter.h"
#include "quarn/scene/scene.h"

#ifdef QUARN_BENCH_TEXT_SCENE_ANCHORS
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <tiny_obj_loader.h>
#endif

namespace {

// A grid of (n + 1)^2 vertices with positions, texture coordinates and
// normals, and 2 n^2 triangles.
std::string makeOBJ(int n)
{
    // Writes vertex data in the order the faces count on: positions, then texture coordinates,
    // then normals, each row by row.
    std::string text;
    // A starting size only; the string grows if the faces need more. At n = 708, two face lines
    // with six-digit indices take 130 bytes, which still fits the 256-byte line buffer.
    text.reserve(std::size_t(n + 1) * (n + 1) * 80 + std::size_t(n) * n * 80);
    char line[256];
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            // The remainder gives the flat grid a small uneven height from 0 to 0.010. For x = 1,
            // y = 2 it is (7 + 6) % 11 = 2, so 0.002.
            std::snprintf(line, sizeof(line), "v %.4f %.4f %.4f\n", x * 0.01, 0.001 * ((x * 7 + y * 3) % 11), y * 0.01);
            text += line;
        }
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            // The casts avoid integer division, which would turn nearly all coordinates into 0.
            std::snprintf(line, sizeof(line), "vt %.5f %.5f\n", double(x) / n, double(y) / n);
            text += line;
        }
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            std::snprintf(line, sizeof(line), "vn 0.0 1.0 %.3f\n", 0.001 * ((x + y) % 7));
            text += line;
        }
    text += "g grid\n";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // OBJ indices start at 1, hence the + 1. At n = 708 the first cell has a = 1, b = 2, c
            // = 710 and d = 711. Its triangles a b d and a d c share the diagonal from a to d. The
            // three numbers of a corner are equal because the three lists were written in the same
            // order.
            const int a = y * (n + 1) + x + 1, b = a + 1, c = a + n + 1, d = c + 1;
            std::snprintf(line, sizeof(line), "f %d/%d/%d %d/%d/%d %d/%d/%d\nf %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a,
                          b, b, b, d, d, d, a, a, a, d, d, d, c, c, c);
            text += line;
        }
    return text;
}

// The same kind of grid as one Collada geometry of triangles with
// positions and normals, instanced by one node.
std::string makeCollada(int n)
{
    // Fills the three number lists in two passes over the grid, then wraps them in the document's
    // elements.
    std::string positions, normals, indices;
    char value[96];
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            std::snprintf(value, sizeof(value), "%.4f %.4f %.4f ", x * 0.01, 0.001 * ((x * 7 + y * 3) % 11), y * 0.01);
            positions += value;
            std::snprintf(value, sizeof(value), "0 1 %.3f ", 0.001 * ((x + y) % 7));
            normals += value;
        }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Collada indices start at 0, so there is no + 1 as in makeOBJ. At n = 400 the first
            // cell has a = 0, b = 1, c = 401 and d = 402.
            const int a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            // Each corner is written twice, once for its position and once for its normal,
            // matching the inputs at offsets 0 and 1 below. Twelve six-digit indices with their
            // spaces take 84 characters, within the 96 of the buffer.
            std::snprintf(value, sizeof(value), "%d %d %d %d %d %d %d %d %d %d %d %d ", a, a, b, b, d, d, a, a, d, d,
                          c, c);
            indices += value;
        }
    const std::string count = std::to_string((n + 1) * (n + 1));
    const std::string floats = std::to_string((n + 1) * (n + 1) * 3);
    // Positions and normals both hold three floats per vertex, so one lambda serves both with the
    // same counts: 160801 vertices and 482403 floats at n = 400. The array's id is derived from
    // the source's id, and the accessor must refer to that same name.
    auto source = [&](const char* id, const std::string& values) {
        return std::string("<source id=\"") + id + "\"><float_array id=\"" + id + "-array\" count=\"" + floats +
               "\">" + values + "</float_array><technique_common><accessor source=\"#" + id + "-array\" count=\"" +
               count + "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
               "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>";
    };
    // The references have to agree by name: the scene instances the visual scene, whose node
    // instances the geometry, whose triangles reach the positions through the vertices element and
    // the normals directly.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">"
           "<asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>"
           "<library_geometries><geometry id=\"grid\" name=\"grid\"><mesh>" +
           source("grid-positions", positions) + source("grid-normals", normals) +
           "<vertices id=\"grid-vertices\"><input semantic=\"POSITION\" source=\"#grid-positions\"/></vertices>"
           "<triangles count=\"" +
           std::to_string(2 * n * n) +
           "\"><input semantic=\"VERTEX\" source=\"#grid-vertices\" offset=\"0\"/>"
           "<input semantic=\"NORMAL\" source=\"#grid-normals\" offset=\"1\"/><p>" +
           indices +
           "</p></triangles></mesh></geometry></library_geometries>"
           "<library_visual_scenes><visual_scene id=\"scene\"><node id=\"n\" name=\"n\">"
           "<translate>0 0 0</translate><instance_geometry url=\"#grid\"/></node></visual_scene>"
           "</library_visual_scenes><scene><instance_visual_scene url=\"#scene\"/></scene></COLLADA>";
}

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) reads tiny grids.
const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;

// 2 * 708^2: about a million triangles.
const std::string& objText()
{
    // Generated on first use and then shared by the OBJ benchmarks. They ask for it before their
    // timed loops, so generating is not timed. The smoke grid has 2 * 8 * 8 = 128 triangles.
    static const std::string text = makeOBJ(SMOKE ? 8 : 708);
    return text;
}

// 2 * 400^2 triangles.
const std::string& colladaText()
{
    // As with objText, made once and outside the timing; the full grid has 320 000 triangles.
    static const std::string text = makeCollada(SMOKE ? 8 : 400);
    return text;
}

// Times one importer type over a text already in memory, so no disk access is measured. The
// importer is reused, while the stream and the scene are new in each pass: a stream is used up by
// reading, and an old scene would gather the children of earlier passes.
template <class ImporterT> void importWith(benchmark::State& state, const std::string& text)
{
    ImporterT importer;
    for (auto _ : state) {
        quarn::io::ConstMemoryBuffer buffer(text.data(), text.data() + text.size());
        std::istream in(&buffer);
        quarn::core::RefPtr<quarn::scene::Scene> scene(new quarn::scene::Scene);
        // Marks the benchmark as failed, so that a rejected file does not show up as a fast
        // import.
        if (!importer.importStream(in, *scene))
            state.SkipWithError("not imported");
        benchmark::DoNotOptimize(scene->getChildren().size());
    }
    // The whole text counts once per iteration, which lets files of different sizes be compared by
    // throughput.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_OBJ_Quarn(benchmark::State& state) { importWith<quarn::import::OBJImporter>(state, objText()); }
BENCHMARK(BM_OBJ_Quarn)->Unit(benchmark::kMillisecond);

void BM_Collada_Quarn(benchmark::State& state)
{
    importWith<quarn::import::collada::ColladaImporter>(state, colladaText());
}
BENCHMARK(BM_Collada_Quarn)->Unit(benchmark::kMillisecond);

#ifdef QUARN_BENCH_TEXT_SCENE_ANCHORS
void BM_OBJ_TinyObjLoader(benchmark::State& state)
{
    const std::string& text = objText();
    for (auto _ : state) {
        quarn::io::ConstMemoryBuffer buffer(text.data(), text.data() + text.size());
        std::istream in(&buffer);
        // The result containers live inside the loop, so filling and freeing them is timed, as the
        // scene is in importWith.
        tinyobj::attrib_t attributes;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warning, error;
        // The null argument means no material reader, and the text names no material file. The
        // final true asks for triangulated faces.
        if (!tinyobj::LoadObj(&attributes, &shapes, &materials, &warning, &error, &in, nullptr, true))
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(shapes.size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_OBJ_TinyObjLoader)->Unit(benchmark::kMillisecond);

void readWithAssimp(benchmark::State& state, const std::string& text, const char* hint)
{
    for (auto _ : state) {
        // The importer owns the scene it returns, so it must stay alive while the scene is used.
        // Freeing both at the end of the pass is part of the time.
        Assimp::Importer importer;
        // The 0 asks for no post-processing steps. The hint stands in for a file extension, which
        // text in memory does not have.
        const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(), 0, hint);
        if (!scene || scene->mNumMeshes == 0)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(scene);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_OBJ_Assimp(benchmark::State& state) { readWithAssimp(state, objText(), "obj"); }
BENCHMARK(BM_OBJ_Assimp)->Unit(benchmark::kMillisecond);

void BM_Collada_Assimp(benchmark::State& state) { readWithAssimp(state, colladaText(), "dae"); }
BENCHMARK(BM_Collada_Assimp)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    // Each pair reads the same generated text. The second names are registered only when
    // QUARN_BENCH_TEXT_SCENE_ANCHORS is defined.
    return quarnbench::runWithRatios(argc, argv,
                                     {{"BM_OBJ_Quarn", "BM_OBJ_TinyObjLoader"},
                                      {"BM_OBJ_Quarn", "BM_OBJ_Assimp"},
                                      {"BM_Collada_Quarn", "BM_Collada_Assimp"}});
}
