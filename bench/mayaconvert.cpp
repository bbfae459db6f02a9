// A generated Maya ASCII level (rock meshes of soft edges under transforms)
// read and converted the way the level code does it, beside tinyobjloader
// reading the same geometry written as OBJ as the anchor. Two level sizes
// show whether the time grows linearly. Counters: "MB/s" of text and
// "corners/s" (three per triangle); the ratio table compares CPU times of the
// same geometry, so it is the inverse of the corner-rate ratio.
#include <benchmark/benchmark.h>

#include <tiny_obj_loader.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "bench/spheremesh.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/maya/mayaconversion.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/objects/node.h"
#include "tests/support/bufferdisplay.h"

namespace {

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) uses one tiny rock.
const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;

// Keeps buffers in memory, so the converted meshes are really written.
using BufferDisplay = quarn::test::BufferDisplay<>;

struct Level
{
    std::string ma;
    std::string obj;
    std::uint64_t corners = 0;
};

// `rocks` rocks of about 4k triangles each (about 200 KB of .ma text apiece).
const Level& level(std::int64_t rocks)
{
    static std::map<std::int64_t, Level> made;
    auto found = made.find(rocks);
    if (found != made.end())
        return found->second;
    Level& out = made[rocks];
    std::ostringstream ma, obj;
    ma << "//Maya ASCII 2008 scene\n";
    std::uint32_t objBase = 1;
    for (std::int64_t r = 0; r < rocks; ++r) {
        const quarnbench::SphereMesh rock = SMOKE ? quarnbench::SphereMesh(16, 8, 0.1f, unsigned(r))
                                                  : quarnbench::SphereMesh(64, 33, 0.1f, unsigned(r));
        const std::string name = "rock" + std::to_string(r);
        const float x = float(r % 10) * 3.0f, z = float(r / 10) * 3.0f;
        ma << "createNode transform -n \"" << name << "\";\n"
           << "setAttr \".t\" -type \"double3\" " << x << " 0 " << z << ";\n"
           << "createNode mesh -n \"" << name << "Shape\" -p \"" << name << "\";\n";
        ma << "setAttr -s " << rock.positions.size() << " \".vt[0:" << rock.positions.size() - 1 << "]\"";
        obj << "o " << name << "\n";
        for (const auto& p : rock.positions) {
            ma << " " << p[0] << " " << p[1] << " " << p[2];
            obj << "v " << p[0] + x << " " << p[1] << " " << p[2] + z << "\n";
        }
        ma << ";\n";
        // Edges by their ends; a face walks them, negated as -(e + 1) where
        // it runs against the edge's direction.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::int64_t> edges;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> edgeList;
        std::ostringstream faces;
        for (std::size_t t = 0; t < rock.indices.size(); t += 3) {
            faces << " f 3";
            obj << "f";
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t a = rock.indices[t + k], b = rock.indices[t + (k + 1) % 3];
                auto key = std::make_pair(std::min(a, b), std::max(a, b));
                auto [at, added] = edges.emplace(key, std::int64_t(edgeList.size()));
                if (added)
                    edgeList.push_back({a, b});
                faces << " " << (edgeList[at->second].first == a ? at->second : -(at->second + 1));
                obj << " " << objBase + a;
            }
            obj << "\n";
        }
        ma << "setAttr -s " << edgeList.size() << " \".ed[0:" << edgeList.size() - 1 << "]\"";
        for (const auto& e : edgeList)
            ma << " " << e.first << " " << e.second << " 1";
        ma << ";\n";
        ma << "setAttr -s " << rock.triangleCount() << " \".fc[0:" << rock.triangleCount() - 1
           << "]\" -type \"polyFaces\"" << faces.str() << ";\n";
        objBase += std::uint32_t(rock.positions.size());
        out.corners += rock.indices.size();
    }
    out.ma = ma.str();
    out.obj = obj.str();
    return out;
}

void count(benchmark::State& state, const Level& l, std::size_t bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
    state.counters["corners/s"] = benchmark::Counter(double(l.corners), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(bytes) / 1e6;
}

// FNV-1a over the bytes of the visual's vertices.
std::uint64_t hashVertices(quarn::objects::Visual& visual, std::uint64_t hash)
{
    quarn::graphics::VertexBuffer* vertices = visual.getVertexBuffer();
    if (!vertices)
        return hash;
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
    const std::uint8_t* bytes = lock.data();
    for (std::uint32_t i = 0; bytes && i < vertices->getSizeInBytes(); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

void MayaLevel(benchmark::State& state)
{
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    quarn::graphics::Display::setInstance(new BufferDisplay);
    const Level& l = level(state.range(0));
    std::size_t meshes = 0;
    std::uint64_t checksum = 0;
    for (auto _ : state) {
        std::istringstream stream(l.ma);
        quarn::objects::NodeRefPtr root = new quarn::objects::Node;
        quarn::maya::MayaConversion conversion;
        quarn::maya::MayaImportContext context;
        if (!context.interpretStream(stream)) {
            state.SkipWithError("the level was not read");
            break;
        }
        context.removeDefaultCameras();
        context.removeHiddenNodes();
        context.convertMayaNodes(*root, conversion);
        meshes = 0;
        checksum = 14695981039346656037ull;
        for (const auto& record : conversion.converted) {
            meshes += record && record->visual ? 1 : 0;
            if (record && record->visual)
                checksum = hashVertices(*record->visual, checksum);
        }
    }
    quarn::graphics::Display::destroyDisplay();
    if (meshes != std::size_t(state.range(0)))
        state.SkipWithError("not every rock became a mesh");
    count(state, l, l.ma.size());
    // 32 bits of a hash of every output vertex byte, in two counters that
    // print in full: equal figures, equal meshes.
    state.counters["check_lo"] = double(checksum & 0xffffu);
    state.counters["check_hi"] = double((checksum >> 16) & 0xffffu);
}
BENCHMARK(MayaLevel)->Unit(benchmark::kMillisecond)->Arg(24)->Arg(96);

void TinyObjLevel(benchmark::State& state)
{
    const Level& l = level(state.range(0));
    for (auto _ : state) {
        std::istringstream stream(l.obj);
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream)) {
            state.SkipWithError("the OBJ was not read");
            break;
        }
        benchmark::DoNotOptimize(shapes.data());
    }
    count(state, l, l.obj.size());
}
BENCHMARK(TinyObjLevel)->Unit(benchmark::kMillisecond)->Arg(24)->Arg(96);

} // namespace

int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv,
                                     {{"MayaLevel/24", "TinyObjLevel/24"}, {"MayaLevel/96", "TinyObjLevel/96"}});
}
