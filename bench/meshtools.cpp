// The mesh tools on an imported-looking mesh of about a million triangle
// corners: the builder (one vertex per corner), the cleaner, the normalizer's
// merge of identical vertices, tangent space and the baker. With the heavy
// anchors on, meshoptimizer's vertex remap does the normalizer's merge as
// the anchor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/matrix.h"
#include "quarn/modules/fx/tangentspacevertexfilter.h"
#include "quarn/objects/mesh.h"
#include "quarn/visuals/geometry/meshcleaner.h"
#include "quarn/visuals/meshbaker.h"
#include "quarn/visuals/meshbuilder.h"
#include "quarn/visuals/meshnormalizer.h"
#include "tests/support/bufferdisplay.h"

#ifdef QUARN_BENCH_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

namespace {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexBuffer;

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) uses a tiny grid.
const std::uint32_t QUADS = std::getenv("QUARN_BENCH_SMOKE") ? 8 : 408;

using BufferDisplay = quarn::test::BufferDisplay<>;

// Runs during static initialisation, before main, so the display is in place before a benchmark
// creates its first buffer.
const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new BufferDisplay);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_WARNING);
    return true;
}();

// A wavy grid of QUADS x QUADS quads with texture coordinates, two
// triangles each, as an importer reads it: shared value arrays.
struct Grid
{
    std::vector<float> positions;
    std::vector<float> uv;
    // A side has one more point than quads: 408 quads need 409 points, 167,281 for the whole grid.
    std::uint32_t points = QUADS + 1;

    Grid()
    {
        for (std::uint32_t y = 0; y < points; ++y)
            for (std::uint32_t x = 0; x < points; ++x) {
                // The height cycles through multiples of 0.25 from 0 to 1: at x = 1, y = 0 the
                // remainder of 7 by 5 is 2, giving 0.5.
                positions.insert(positions.end(), {float(x), float(y), float((x * 7 + y * 13) % 5) * 0.25f});
                // One texture repeat per quad.
                uv.insert(uv.end(), {float(x), float(y)});
            }
    }
    // Row by row, in the order the constructor fills the arrays: with 409 points a side, corner(2,
    // 1) is 411.
    std::uint32_t corner(std::uint32_t x, std::uint32_t y) const { return y * points + x; }
    // One factor is widened first so the whole product is 64-bit; 408 quads a side give 998,784
    // corners.
    std::uint64_t corners() const { return std::uint64_t(QUADS) * QUADS * 6; }

    void addTo(quarn::visuals::MeshBuilder& builder) const
    {
        // 12 and 8 are the byte sizes of three and two packed floats, so they change together with
        // the component counts before them.
        builder.addVertexAttribute(positions.data(), points * points, VertexAttribute::POSITION.getIdentifier(), 3, 12);
        builder.addVertexAttribute(uv.data(), points * points, VertexAttribute::TEXTURE_COORD0.getIdentifier(), 2, 8);
        for (std::uint32_t y = 0; y < QUADS; ++y)
            for (std::uint32_t x = 0; x < QUADS; ++x) {
                const std::uint32_t a = corner(x, y), b = corner(x + 1, y), c = corner(x + 1, y + 1), d = corner(x, y + 1);
                const std::uint32_t triangles[2][3] = {{a, b, c}, {a, c, d}};
                for (const auto& t : triangles) {
                    builder.addPolygon(3, nullptr);
                    for (int k = 0; k < 3; ++k) {
                        // A corner takes one index for each attribute array. Both are equal here
                        // because the constructor writes one position and one texture coordinate
                        // for each grid point.
                        const std::uint32_t indices[2] = {t[k], t[k]};
                        builder.addVertex(false, indices, 2);
                    }
                }
            }
    }
};

const Grid& grid()
{
    static const Grid g;
    return g;
}

// The builder's output: one vertex per corner.
quarn::objects::MeshRefPtr builtMesh()
{
    quarn::core::RefPtr<quarn::visuals::MeshBuilder> builder = new quarn::visuals::MeshBuilder;
    grid().addTo(*builder);
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    builder->apply(*mesh);
    return mesh;
}

// Built on first use and then shared, so it is handed out as const; a tool that changes its mesh
// has to work on copyOfUnmerged.
const quarn::objects::Mesh& unmerged()
{
    static const quarn::objects::MeshRefPtr mesh = builtMesh();
    return *mesh;
}

// A fresh copy of the builder's output, for the tools that rewrite it.
quarn::objects::MeshRefPtr copyOfUnmerged()
{
    quarn::objects::MeshRefPtr copy = new quarn::objects::Mesh;
    quarn::core::RefPtr<VertexBuffer> vertices = new VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    vertices->copy(*unmerged().getVertexBuffer());
    copy->setVertexBuffer(vertices.get());
    // The temporary reference holds the cloned index buffer until the end of the statement, when
    // the submesh has already received it.
    copy->addSubMesh(new quarn::objects::SubMesh(
        quarn::graphics::IndexBufferRefPtr(unmerged().getSubMeshes()[0]->getIndexBuffer()->clone()).get(), nullptr));
    return copy;
}

// The library wants the item total of the whole run, hence corners times iterations. The vertex
// count goes out beside it as a check on the result: two tools that do the same merge should show
// the same number.
void report(benchmark::State& state, std::uint64_t corners, std::uint64_t outputVertices)
{
    state.SetItemsProcessed(std::int64_t(corners) * std::int64_t(state.iterations()));
    state.counters["out_vertices"] = double(outputVertices);
}

void Builder(benchmark::State& state)
{
    std::uint32_t out = 0;
    for (auto _ : state) {
        quarn::objects::MeshRefPtr mesh = builtMesh();
        out = mesh->getVertexBuffer()->getVertexCount();
    }
    report(state, grid().corners(), out);
}

void Cleaner(benchmark::State& state)
{
    quarn::objects::MeshRefPtr mesh = copyOfUnmerged();
    quarn::core::RefPtr<quarn::visuals::geometry::MeshCleaner> cleaner =
        new quarn::visuals::geometry::MeshCleaner(1e-6, 3.1);
    for (auto _ : state)
        cleaner->apply(*mesh);
    report(state, grid().corners(), mesh->getVertexBuffer()->getVertexCount());
}

void Normalizer(benchmark::State& state)
{
    std::uint32_t out = 0;
    quarn::core::RefPtr<quarn::visuals::MeshNormalizer> normalizer = new quarn::visuals::MeshNormalizer;
    for (auto _ : state) {
        // The merge rewrites its input, so each iteration needs an unmerged copy, made with the
        // clock stopped. The mesh is released at the end of the iteration with the clock running.
        state.PauseTiming();
        quarn::objects::MeshRefPtr mesh = copyOfUnmerged();
        state.ResumeTiming();
        normalizer->apply(*mesh);
        out = mesh->getVertexBuffer()->getVertexCount();
    }
    report(state, grid().corners(), out);
}

#ifdef QUARN_BENCH_MESHOPTIMIZER
// The same merge by meshoptimizer: a remap table of the distinct vertices.
void MeshoptVertexRemap(benchmark::State& state)
{
    VertexBuffer& vertices = *unmerged().getVertexBuffer();
    IndexBuffer& indexBuffer = *unmerged().getSubMeshes()[0]->getIndexBuffer();
    std::vector<std::uint32_t> indices(indexBuffer.getIndexCount());
    {
        // Indices are widened to 32 bits before timing, whatever the buffer's element size, so the
        // loop measures the remap alone.
        quarn::graphics::DisplayBufferLock lock(indexBuffer, quarn::core::BufferBase::LOCK_READ);
        for (std::uint32_t i = 0; i < indices.size(); ++i)
            indices[i] = IndexBuffer::readIndex(lock.data(), indexBuffer.getElementSize(), i);
    }
    // Held for the whole loop, because the remap reads the vertex bytes straight from the locked
    // memory.
    quarn::graphics::DisplayBufferLock lock(vertices, quarn::core::BufferBase::LOCK_READ);
    std::vector<unsigned int> remap(vertices.getVertexCount());
    std::size_t out = 0;
    for (auto _ : state) {
        // Compares the whole stride of each vertex byte for byte and returns the number of
        // distinct ones. Grid points differ in x or y, so with 408 quads a side the count cannot
        // fall below 167,281.
        out = meshopt_generateVertexRemap(remap.data(), indices.data(), indices.size(), lock.data(),
                                          vertices.getVertexCount(), vertices.getFormat().getStride());
        benchmark::DoNotOptimize(remap.data());
    }
    report(state, grid().corners(), out);
}
BENCHMARK(MeshoptVertexRemap)->Unit(benchmark::kMillisecond);
#endif

void TangentSpace(benchmark::State& state)
{
    quarn::objects::MeshRefPtr mesh = copyOfUnmerged();
    // Merged before timing, so that the corners meeting at a grid point share vertices.
    quarn::core::RefPtr<quarn::visuals::MeshNormalizer>(new quarn::visuals::MeshNormalizer)->apply(*mesh);
    std::vector<quarn::math::Matrix> matrices;
    for (auto _ : state) {
        matrices.clear();
        quarn::fx::calculateTangentSpaceMatrices(*mesh, matrices);
    }
    report(state, mesh->getVertexBuffer()->getVertexCount(), matrices.size());
}

// 64 placed copies of a merged grid baked into one mesh.
void Baker(benchmark::State& state)
{
    quarn::objects::MeshRefPtr piece = copyOfUnmerged();
    quarn::core::RefPtr<quarn::visuals::MeshNormalizer>(new quarn::visuals::MeshNormalizer)->apply(*piece);
    quarn::visuals::MeshBaker baker;
    // Eight copies a row, each moved by the grid's own width so neighbours touch at their edges.
    // Integer division picks the row: i = 10 lands in column 2, row 1, moved by 816 and 408.
    for (int i = 0; i < 64; ++i)
        baker.addVisual(quarn::math::Matrix::translationMatrix(float(i % 8) * QUADS, float(i / 8) * QUADS, 0), *piece);
    quarn::objects::MeshRefPtr baked = new quarn::objects::Mesh;
    for (auto _ : state)
        baker.bake(*baked, false, false);
    report(state, baked->getVertexBuffer()->getVertexCount(), baked->getVertexBuffer()->getVertexCount());
}

} // namespace

BENCHMARK(Builder)->Unit(benchmark::kMillisecond);
BENCHMARK(Cleaner)->Unit(benchmark::kMillisecond);
BENCHMARK(Normalizer)->Unit(benchmark::kMillisecond);
BENCHMARK(TangentSpace)->Unit(benchmark::kMillisecond);
BENCHMARK(Baker)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Pairs go by benchmark name, so renaming a function above means renaming it here.
    // MeshoptVertexRemap is registered only when QUARN_BENCH_MESHOPTIMIZER is defined.
    return quarnbench::runWithRatios(argc, argv,
        {{"Normalizer", "MeshoptVertexRemap"}, {"Builder", "MeshoptVertexRemap"}, {"Cleaner", "MeshoptVertexRemap"}});
}
