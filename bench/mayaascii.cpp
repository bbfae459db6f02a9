// Reading a generated Maya ASCII scene of about 50 MB: the statement parser
// alone, and parsing with interpretation into nodes. The anchor is a plain
// line-by-line read of the same file with std::getline, measured in the same
// run; compare the bytes_per_second figures.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "quarn/core/logger.h"
#include "quarn/modules/maya/mayaasciiparser.h"
#include "quarn/modules/maya/mayaimportcontext.h"

namespace {

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) reads a small scene.
const std::size_t TARGET_BYTES = std::getenv("QUARN_BENCH_SMOKE") ? (1u << 20) : 50u * 1000 * 1000;

// Writes meshes as the modelling tool does: transforms, shapes with vertices,
// edges, UVs and faces on tab-indented continuation lines.
void writeMesh(std::ostream& out, int index, std::mt19937& random)
{
    // Coordinates span -100 to 100; the UVs reuse the same distribution divided by 100, so they
    // span -1 to 1.
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    const int vertices = 400;
    out << "createNode transform -n \"rock" << index << "\" -p \"level\";\n";
    out << "\tsetAttr \".t\" -type \"double3\" " << coordinate(random) << " " << coordinate(random) << " "
        << coordinate(random) << " ;\n";
    out << "createNode mesh -n \"rockShape" << index << "\" -p \"rock" << index << "\";\n";
    out << "\tsetAttr -k off \".v\";\n\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n";
    out << "\tsetAttr -s " << vertices << " \".uvst[0].uvsp[0:" << vertices - 1 << "]\" -type \"float2\"";
    // The separator goes before each pair, a line break where i is a multiple of 8. A line thus
    // holds eight UV pairs, and the 400 pairs fill 50 lines.
    for (int i = 0; i < vertices; ++i)
        out << (i % 8 == 0 ? "\n\t\t" : " ") << coordinate(random) / 100 << " " << coordinate(random) / 100;
    out << ";\n\tsetAttr -s " << vertices << " \".vt[0:" << vertices - 1 << "]\"";
    for (int i = 0; i < vertices; ++i)
        out << (i % 4 == 0 ? "\n\t\t" : " ") << coordinate(random) << " " << coordinate(random) << " "
            << coordinate(random);
    // The edges form a closed ring: edge i joins vertex i to the next, and the modulo makes edge
    // 399 join vertex 399 to vertex 0. The third number is 1 on every third edge, starting with
    // edge 0.
    out << ";\n\tsetAttr -s " << vertices << " \".ed[0:" << vertices - 1 << "]\"";
    for (int i = 0; i < vertices; ++i)
        out << (i % 6 == 0 ? "\n\t\t" : " ") << i << " " << (i + 1) % vertices << " " << (i % 3 == 0 ? 1 : 0);
    // A quarter as many faces as vertices, so 100. Face 0 is written as "f 4 0 1 2 -3" with "mu 0
    // 4 0 1 2 3"; the last one, i = 99, ends at UV 399, the highest index the UV range declares.
    out << ";\n\tsetAttr -s " << vertices / 4 << " \".fc[0:" << vertices / 4 - 1 << "]\" -type \"polyFaces\"";
    for (int i = 0; i < vertices / 4; ++i)
        out << "\n\t\tf 4 " << 4 * i << " " << 4 * i + 1 << " " << 4 * i + 2 << " " << -(4 * i + 3) << "\n\t\tmu 0 4 "
            << 4 * i << " " << 4 * i + 1 << " " << 4 * i + 2 << " " << 4 * i + 3;
    out << ";\n";
}

struct SceneFile
{
    SceneFile()
    {
        // The process id keeps two benchmark processes running at once from writing to, or
        // removing, each other's scene.
        path = std::filesystem::temp_directory_path() / ("quarn_maya_bench_" + std::to_string(getpid()) + ".ma");
        std::ofstream out(path, std::ios::binary);
        out << "//Maya ASCII 2008 scene\n//Name: generated.ma\nrequires maya \"2008\";\n"
               "currentUnit -l centimeter -a degree -t film;\ncreateNode transform -n \"level\";\n";
        // The fixed seed repeats the same number sequence, so successive runs of one build parse
        // the same text.
        std::mt19937 random(7);
        // The size is tested before each mesh and meshes are written whole, so the file ends a
        // little past the target. If the stream fails, tellp() gives -1, which the cast turns into
        // the largest size_t, and the loop ends instead of running forever.
        for (int index = 0; static_cast<std::size_t>(out.tellp()) < TARGET_BYTES; ++index)
            writeMesh(out, index, random);
        // Closing flushes the stream's buffer; without it file_size() could miss the tail of the
        // scene.
        out.close();
        size = std::filesystem::file_size(path);
    }
    ~SceneFile() { std::filesystem::remove(path); }

    std::filesystem::path path;
    std::uintmax_t size = 0;
};

SceneFile& scene()
{
    // Built on the first call and shared by the three benchmarks; its destructor removes the file
    // at normal program exit.
    static SceneFile file;
    return file;
}

void LineRead(benchmark::State& state)
{
    // Generates the file before the timed loop starts, so that writing it is not counted in the
    // first iteration.
    scene();
    std::size_t lines = 0;
    for (auto _ : state) {
        // Each iteration opens the file again to read from its start, and the opening is part of
        // the measured time, as in the two parsing benchmarks.
        std::ifstream in(scene().path, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scene().size));
}
BENCHMARK(LineRead)->Unit(benchmark::kMillisecond);

void ParseMayaASCII(benchmark::State& state)
{
    scene();
    for (auto _ : state) {
        std::ifstream in(scene().path, std::ios::binary);
        // A new list per iteration, so commands do not pile up; freeing it at the end of the body
        // is timed too.
        quarn::maya::MELCommandList commands;
        quarn::maya::parseMayaASCII(commands, in);
        benchmark::DoNotOptimize(commands.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scene().size));
}
BENCHMARK(ParseMayaASCII)->Unit(benchmark::kMillisecond);

void ParseAndInterpret(benchmark::State& state)
{
    // Set before the loop to keep messages below error level out of the measured time. The logger
    // is a shared instance, so the setting outlasts this benchmark.
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    scene();
    for (auto _ : state) {
        std::ifstream in(scene().path, std::ios::binary);
        quarn::maya::MELCommandList commands;
        quarn::maya::parseMayaASCII(commands, in);
        quarn::maya::MayaImportContext context;
        quarn::maya::runMELCommands(commands, context, nullptr);
        benchmark::DoNotOptimize(context.nodes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scene().size));
}
BENCHMARK(ParseAndInterpret)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
