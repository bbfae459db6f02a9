// One cut of a rock as the game makes it, on a closed noisy sphere of about
// 50k triangles: read the visual, split by the cut plane and its reverse,
// cap both sides, separate the islands, measure each one's volume and
// centroid and build its visual. With the heavy anchors on, CGAL clips the
// same mesh on both sides with closed caps and measures each connected
// component's volume and centroid, as the anchor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/ratioreporter.h"
#include "bench/rockmesh.h"
#include "bench/spheremesh.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/matrix.h"
#include "quarn/math/plane.h"
#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/objects/mesh.h"
#include "tests/support/bufferdisplay.h"

#ifdef QUARN_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Plane;
using quarn::math::Vector;
using quarn::mesh::MeshSplitter;

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) uses a tiny mesh.
const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;

using BufferDisplay = quarn::test::BufferDisplay<>;

const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new BufferDisplay);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_WARNING);
    return true;
}();

const quarnbench::SphereMesh& sphere()
{
    static const quarnbench::SphereMesh mesh = SMOKE ? quarnbench::SphereMesh(16, 8, 0.1f, 3)
                                                     : quarnbench::SphereMesh(224, 113, 0.1f, 3);
    return mesh;
}

// A tilted plane off the centre.
const Plane& cutPlane()
{
    static const Plane plane(Vector(0.3f, 1.0f, 0.2f).normalized(), -0.1f);
    return plane;
}

// The sphere as a rock's visual.
quarn::objects::MeshRefPtr makeRock()
{
    return quarnbench::rockMesh(sphere(), 1.0f);
}

struct CutResult
{
    std::uint32_t islands = 0;
    float volume = 0.0f;
    std::uint32_t vertices = 0;
};

// The game's sequence: part 2 in front of the plane, part 3 behind it, both
// capped, islands numbered from 100, each measured and built.
CutResult cut(quarn::objects::Visual& rock, std::vector<quarn::objects::MeshRefPtr>& visuals)
{
    MeshSplitter splitter;
    splitter.readVertices(rock);
    splitter.readTriangles(rock);
    std::vector<MeshSplitter::CutEdge> edges;
    const Plane& plane = cutPlane();
    splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, 1, 2, 0, plane, edges);
    splitter.capCut(-plane.normal, 2, edges);
    splitter.sortTriangles();
    edges.clear();
    const Plane back(-plane.normal, -plane.distance);
    splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, 1, 3, 0, back, edges);
    splitter.capCut(-back.normal, 3, edges);
    splitter.sortTriangles();
    const std::uint16_t upper = splitter.separateConnectedParts(2, 100);
    const std::uint16_t lower = splitter.separateConnectedParts(3, std::uint16_t(100 + upper));
    splitter.sortTriangles();

    CutResult result;
    result.islands = std::uint32_t(upper + lower);
    visuals.clear();
    for (std::uint16_t island = 100; island < 100 + upper + lower; ++island) {
        result.volume += splitter.computeVolume(island);
        const Vector centre = splitter.computeCentroid(island);
        quarn::objects::MeshRefPtr visual = new quarn::objects::Mesh;
        result.vertices += splitter.buildMesh(island, quarn::math::Matrix::translationMatrix(-centre), *visual);
        visuals.push_back(visual);
    }
    return result;
}

void MeshSplitterCut(benchmark::State& state)
{
    quarn::objects::MeshRefPtr rock = makeRock();
    std::vector<quarn::objects::MeshRefPtr> visuals;
    MeshSplitter whole;
    whole.readVertices(*rock);
    whole.readTriangles(*rock);
    const float volume = whole.computeVolume(1);
    CutResult result;
    for (auto _ : state)
        result = cut(*rock, visuals);
    state.counters["triangles"] = double(sphere().triangleCount());
    state.counters["islands"] = double(result.islands);
    state.counters["volume_error"] = double(result.volume - volume);
    state.counters["out_vertices"] = double(result.vertices);
}
BENCHMARK(MeshSplitterCut)->Unit(benchmark::kMillisecond);

#ifdef QUARN_BENCH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

SurfaceMesh toSurfaceMesh()
{
    SurfaceMesh mesh;
    std::vector<SurfaceMesh::Vertex_index> vertices;
    for (const auto& p : sphere().positions)
        vertices.push_back(mesh.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
    const auto& indices = sphere().indices;
    for (std::size_t k = 0; k < indices.size(); k += 3)
        mesh.add_face(vertices[indices[k]], vertices[indices[k + 1]], vertices[indices[k + 2]]);
    return mesh;
}

// CGAL keeps the side below the plane; each side is clipped by the plane
// pointing away from it.
CutResult clipSide(const SurfaceMesh& source, const Plane& away)
{
    SurfaceMesh side = source;
    PMP::clip(side, Kernel::Plane_3(away.normal.x, away.normal.y, away.normal.z, away.distance),
              CGAL::parameters::clip_volume(true));
    std::vector<SurfaceMesh> pieces;
    PMP::split_connected_components(side, pieces);
    CutResult result;
    result.islands = std::uint32_t(pieces.size());
    for (const SurfaceMesh& piece : pieces) {
        result.volume += float(PMP::volume(piece));
        benchmark::DoNotOptimize(PMP::centroid(piece));
        result.vertices += std::uint32_t(piece.number_of_vertices());
    }
    return result;
}

void CgalClip(benchmark::State& state)
{
    const Plane& plane = cutPlane();
    const Plane back(-plane.normal, -plane.distance);
    CutResult result;
    const double volume = PMP::volume(toSurfaceMesh());
    for (auto _ : state) {
        const SurfaceMesh rock = toSurfaceMesh();
        // The front piece lies on the plane's positive side: clip by the reverse.
        const CutResult front = clipSide(rock, back);
        const CutResult behind = clipSide(rock, plane);
        result.islands = front.islands + behind.islands;
        result.volume = front.volume + behind.volume;
        result.vertices = front.vertices + behind.vertices;
    }
    state.counters["triangles"] = double(sphere().triangleCount());
    state.counters["islands"] = double(result.islands);
    state.counters["volume_error"] = double(result.volume) - volume;
    state.counters["out_vertices"] = double(result.vertices);
}
BENCHMARK(CgalClip)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv, {{"MeshSplitterCut", "CgalClip"}});
}
