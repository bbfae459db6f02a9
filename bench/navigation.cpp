// NavMesh::build over about 100k triangles of rolling ground against the same
// Recast steps called directly with the same settings; Route::create on a
// mesh of about 1,000 polygons (a grid crossed by walls with gaps) against
// Detour's path and straight-path queries on the very same polygons. The
// route benchmark also reports the share of its time spent in the two point
// lookups.
#include <benchmark/benchmark.h>

#include <Recast.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#ifdef QUARN_BENCH_DETOUR
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#endif

#include "bench/meshfixtures.h"
#include "bench/ratioreporter.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/navigation/navmesh.h"
#include "quarn/navigation/polymeshconversion.h"
#include "quarn/navigation/route.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"

using quarn::bench::BufferDisplay;
using quarn::bench::TriangleMeshVisual;

namespace {

using quarn::core::RefPtr;
using quarn::math::Vector;
using quarn::navigation::NavMesh;
using quarn::navigation::RecastConfiguration;
using quarn::navigation::Route;

constexpr int GROUND_CELLS = 224; // 100,352 triangles
constexpr float GROUND_SIDE = 100.0f;
// Six wall columns each drop 33 of 34 cells, so 1,156 cells leave 958 polygons.
constexpr int GRID = 34;          // polygons a side before the walls
constexpr int ROUTES = 64;

// A smoke run shrinks only the number of builds in main; the meshes keep their size.
bool smoke() { return std::getenv("QUARN_BENCH_SMOKE") != nullptr; }

// Gently rolling ground.
RefPtr<TriangleMeshVisual> groundVisual()
{
    RefPtr<TriangleMeshVisual> ground = new TriangleMeshVisual;
    std::vector<float>& positions = ground->positions;
    std::vector<std::uint32_t>& indices = ground->indices;
        const float step = GROUND_SIDE / float(GROUND_CELLS);
        for (int z = 0; z <= GROUND_CELLS; ++z)
            for (int x = 0; x <= GROUND_CELLS; ++x) {
                const float px = step * float(x), pz = step * float(z);
                // Heights stay within 0.6 of zero. Points go in row by row along x, 225 to a row,
                // which the index lambda below relies on.
                positions.insert(positions.end(), {px, 0.6f * std::sin(px * 0.3f) * std::cos(pz * 0.25f), pz});
            }
        const auto at = [](int x, int z) { return std::uint32_t(z * (GROUND_CELLS + 1) + x); };
        // Each cell becomes two triangles whose normals point up: the edges (0, 0, 1) and (1, 0,
        // 0) of the first have the cross product (0, 1, 0). Recast tests the y of the normal
        // against the slope limit, so the reverse order would leave no ground walkable.
        for (int z = 0; z < GROUND_CELLS; ++z)
            for (int x = 0; x < GROUND_CELLS; ++x)
                indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1),
                                               at(x + 1, z + 1)});
    return ground;
}

// Both build benchmarks take their settings from here, so a change reaches the two sides alike;
// fields not set keep their defaults.
RecastConfiguration settings()
{
    RecastConfiguration c;
    c.rcCs = 0.25f;
    c.rcCh = 0.125f;
    c.agentRadius = 0.5f;
    return c;
}

void BM_NavMeshBuild(benchmark::State& state)
{
    RefPtr<TriangleMeshVisual> ground = groundVisual();
    ground->updateMeshIfDirty();
    const NavMesh::NodeList geometry = {new quarn::objects::Node(ground.get())};
    std::size_t polygons = 0;
    for (auto _ : state) {
        RefPtr<NavMesh> mesh = new NavMesh;
        mesh->build(geometry, settings());
        polygons = mesh->nodes.size();
    }
    state.counters["polygons"] = double(polygons);
}

// Recast objects have to go back through the free function of their own type. The primary template
// has no body, so an Owned object of a type without a specialisation does not compile.
template <typename T> struct Freer;
template <> struct Freer<rcHeightfield> { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
template <> struct Freer<rcCompactHeightfield> { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
template <> struct Freer<rcContourSet> { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
template <> struct Freer<rcPolyMesh> { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
template <typename T> using Owned = std::unique_ptr<T, Freer<T>>;

// The same steps and derived values as the engine's build, on the same
// triangles (the node's matrix is the identity).
void BM_RecastBuild(benchmark::State& state)
{
    RefPtr<TriangleMeshVisual> ground = groundVisual();
    // Recast reads its triangles as ints.
    const std::vector<int> triangles(ground->indices.begin(), ground->indices.end());
    const RecastConfiguration c = settings();
    // Zeroing matters for the fields not set below: minRegionArea stays 0, so no region is dropped
    // for being small.
    rcConfig cfg{};
    cfg.cs = c.rcCs;
    cfg.ch = c.rcCh;
    cfg.walkableSlopeAngle = c.agentSlopeAngle;
    // World sizes become whole cells, rounded to the strict side: height and radius up, climb
    // down. A radius of 0.5 over 0.25 gives 2.
    cfg.walkableHeight = int(std::ceil(c.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(c.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(c.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(10.0f / cfg.cs);
    cfg.maxSimplificationError = 1.0f;
    // 25 / (0.25 * 0.25) is 400, and its square gives a merge area of 160,000 cells.
    const float mergeSide = 25.0f / (cfg.cs * cfg.cs);
    cfg.mergeRegionArea = int(mergeSide * mergeSide);
    cfg.maxVertsPerPoly = 30;
    const int vertexCount = int(ground->positions.size() / 3);
    const int triangleCount = int(ground->indices.size() / 3);
    // Bounds first, since the grid size is derived from them: 100 units at 0.25 make 400 cells a
    // side.
    rcCalcBounds(ground->positions.data(), vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcContext context(true);
    int polygons = 0;
    for (auto _ : state) {
        Owned<rcHeightfield> solid(rcAllocHeightfield());
        rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
        // Starts at 0, the unwalkable area, because the marking call writes only the triangles
        // that pass the slope test.
        std::vector<unsigned char> areas(std::size_t(triangleCount), 0);
        rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, ground->positions.data(), vertexCount,
                                triangles.data(), triangleCount, areas.data());
        rcRasterizeTriangles(&context, ground->positions.data(), vertexCount, triangles.data(), areas.data(),
                             triangleCount, *solid, cfg.walkableClimb);
        // The filters change which spans of the solid field are walkable, so they come before the
        // compact field, which takes only walkable spans.
        rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);
        Owned<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
        rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact);
        // Erosion pulls the walkable area back 2 cells from its borders. It precedes the distance
        // field, which the region step needs and which has to see the eroded shape.
        rcErodeWalkableArea(&context, cfg.walkableRadius, *compact);
        rcBuildDistanceField(&context, *compact);
        rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        Owned<rcContourSet> contours(rcAllocContourSet());
        rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours);
        Owned<rcPolyMesh> mesh(rcAllocPolyMesh());
        rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *mesh);
        polygons = mesh->npolys;
    }
    state.counters["polygons"] = double(polygons);
}

// A grid of unit quads in cell coordinates with walls of missing quads
// every sixth column, each wall open at one place; neighbours as Recast
// stores them (edge j runs from corner j to corner j + 1).
struct QuadGrid
{
    // A polygon record is 12 entries, 6 corners and then 6 neighbours; a quad fills 4 of each and
    // pads the rest with 0xFFFF. Detour accepts at most 6 corners a polygon.
    static constexpr int NVP = 6;
    std::vector<std::uint16_t> verts;
    std::vector<std::uint16_t> polys;
    std::vector<int> index; // polygon of each cell, -1 in a wall
    int count = 0;

    // Openings alternate between the far and near ends, so a route across has to zigzag: column 3
    // is open at z = 31, column 9 at z = 2.
    static bool wall(int x, int z) { return x % 6 == 3 && z != (x / 6 % 2 ? 2 : GRID - 3); }

    QuadGrid()
    {
        for (int z = 0; z <= GRID; ++z)
            for (int x = 0; x <= GRID; ++x)
                verts.insert(verts.end(), {std::uint16_t(x), 0, std::uint16_t(z)});
        index.assign(std::size_t(GRID * GRID), -1);
        // All open cells get their numbers before the polygons are written, because a cell refers
        // to neighbours at x + 1 and z + 1 that come later.
        for (int z = 0; z < GRID; ++z)
            for (int x = 0; x < GRID; ++x)
                if (!wall(x, z))
                    index[std::size_t(z * GRID + x)] = count++;
        const auto corner = [](int x, int z) { return std::uint16_t(z * (GRID + 1) + x); };
        const auto cell = [this](int x, int z) -> std::uint16_t {
            // The range tests must come first, as they guard the index lookup. The outer border
            // and a wall give the same answer, no neighbour.
            if (x < 0 || z < 0 || x >= GRID || z >= GRID || index[std::size_t(z * GRID + x)] < 0)
                return 0xFFFF;
            return std::uint16_t(index[std::size_t(z * GRID + x)]);
        };
        for (int z = 0; z < GRID; ++z)
            for (int x = 0; x < GRID; ++x) {
                if (wall(x, z))
                    continue;
                // Corners clockwise seen from above (Recast's winding).
                const std::uint16_t slots[2 * NVP] = {corner(x, z), corner(x, z + 1), corner(x + 1, z + 1),
                                                      corner(x + 1, z), 0xFFFF, 0xFFFF,
                                                      cell(x - 1, z), cell(x, z + 1), cell(x + 1, z),
                                                      cell(x, z - 1), 0xFFFF, 0xFFFF};
                // Neighbours follow the edge order of the corners: edge 0 runs from (x, z) to (x,
                // z + 1), so its slot names the cell at x - 1. Reordering the corners means
                // reordering these too.
                polys.insert(polys.end(), slots, slots + 2 * NVP);
            }
    }

    // The view only points into this grid's vectors, so the grid has to stay alive and unchanged
    // during the conversion.
    void convert(NavMesh& mesh) const
    {
        quarn::navigation::PolyMeshView view;
        view.verts = verts.data();
        view.vertexCount = std::int32_t(verts.size() / 3);
        view.polys = polys.data();
        view.polygonCount = count;
        view.nvp = NVP;
        view.cs = 1.0f;
        view.ch = 1.0f;
        quarn::navigation::convertPolyMesh(mesh, view);
    }
};

// Route ends scattered over the open cells, the same for both sides.
std::vector<std::pair<Vector, Vector>> routeEnds()
{
    std::vector<std::pair<Vector, Vector>> ends;
    unsigned seed = 7;
    const auto next = [&seed] {
        // A fixed seed and unsigned wraparound repeat the same sequence on each call. The low 8
        // bits, the least random ones of such a generator, are shifted out: seed 7 becomes
        // 3429651764, which yields cell 23.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % GRID);
    };
    while (int(ends.size()) < ROUTES) {
        const int ax = next(), az = next(), bx = next(), bz = next();
        // A pair with an end in a wall is dropped whole and four new numbers are drawn. Adding 0.5
        // puts each end in the middle of its cell.
        if (QuadGrid::wall(ax, az) || QuadGrid::wall(bx, bz))
            continue;
        ends.emplace_back(Vector(float(ax) + 0.5f, 0.0f, float(az) + 0.5f),
                          Vector(float(bx) + 0.5f, 0.0f, float(bz) + 0.5f));
    }
    return ends;
}

void BM_RouteCreate(benchmark::State& state)
{
    QuadGrid grid;
    RefPtr<NavMesh> mesh = new NavMesh;
    grid.convert(*mesh);
    const auto ends = routeEnds();
    double lookups = 0.0, total = 0.0;
    std::size_t waypoints = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : ends) {
            const Route route = Route::create(*mesh, from, to, 0.25f);
            waypoints += route.waypoints.size();
            lookups += route.startLookupTime + route.endLookupTime;
            total += route.startLookupTime + route.endLookupTime + route.searchTime;
        }
    }
    benchmark::DoNotOptimize(waypoints);
    state.counters["polygons"] = double(mesh->nodes.size());
    // Both sums run over all iterations, and their quotient is the share; a total of 0 gives 0
    // instead of a division by zero.
    state.counters["lookup_share"] = total > 0.0 ? lookups / total : 0.0;
    state.SetItemsProcessed(state.iterations() * ROUTES);
}

#ifdef QUARN_BENCH_DETOUR
void BM_DetourRoute(benchmark::State& state)
{
    QuadGrid grid;
    // The default filter accepts a polygon only if its flags share a bit with the include mask, so
    // 0 here would make every polygon impassable.
    std::vector<unsigned short> flags(std::size_t(grid.count), 1);
    std::vector<unsigned char> areas(std::size_t(grid.count), 0);
    dtNavMeshCreateParams params{};
    params.verts = grid.verts.data();
    params.vertCount = int(grid.verts.size() / 3);
    params.polys = grid.polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = grid.count;
    params.nvp = QuadGrid::NVP;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.5f;
    params.walkableClimb = 0.5f;
    params.bmin[0] = 0.0f, params.bmin[1] = 0.0f, params.bmin[2] = 0.0f;
    params.bmax[0] = float(GRID), params.bmax[1] = 1.0f, params.bmax[2] = float(GRID);
    params.cs = 1.0f;
    params.ch = 1.0f;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        state.SkipWithError("dtCreateNavMeshData failed");
        return;
    }
    dtNavMesh* navMesh = dtAllocNavMesh();
    // The flag hands data over to the mesh, which frees it in dtFreeNavMesh; freeing it here as
    // well would be a double free.
    navMesh->init(data, size, DT_TILE_FREE_DATA);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // 2,048 search nodes exceed the 958 polygons, so the search does not run out of nodes.
    query->init(navMesh, 2048);
    dtQueryFilter filter;
    const float extents[3] = {0.5f, 2.0f, 0.5f};
    const auto ends = routeEnds();
    std::vector<dtPolyRef> path(2048);
    std::vector<float> straight(3 * 256);
    std::size_t waypoints = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : ends) {
            const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
            dtPolyRef start = 0, end = 0;
            float nearestA[3], nearestB[3];
            // Each route takes three steps: snap both ends to a polygon, find the polygon corridor
            // between them, then pull it straight into corner points. The snapped points, not the
            // raw ends, feed the later calls.
            query->findNearestPoly(a, extents, &filter, &start, nearestA);
            query->findNearestPoly(b, extents, &filter, &end, nearestB);
            int count = 0;
            query->findPath(start, end, nearestA, nearestB, &filter, path.data(), &count, int(path.size()));
            int corners = 0;
            query->findStraightPath(nearestA, nearestB, path.data(), count, straight.data(), nullptr, nullptr,
                                    &corners, 256);
            waypoints += std::size_t(corners);
        }
    }
    benchmark::DoNotOptimize(waypoints);
    state.SetItemsProcessed(state.iterations() * ROUTES);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(navMesh);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    quarn::graphics::Display::setInstance(new BufferDisplay);
    const int builds = smoke() ? 1 : 5;
    benchmark::RegisterBenchmark("BM_NavMeshBuild", BM_NavMeshBuild)->Iterations(builds)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RecastBuild", BM_RecastBuild)->Iterations(builds)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RouteCreate", BM_RouteCreate)->Unit(benchmark::kMicrosecond);
#ifdef QUARN_BENCH_DETOUR
    benchmark::RegisterBenchmark("BM_DetourRoute", BM_DetourRoute)->Unit(benchmark::kMicrosecond);
#endif
    benchmark::Initialize(&argc, argv);
    // A fixed iteration count becomes part of the benchmark's name, as in
    // BM_NavMeshBuild/iterations:5, so the pairs must carry the same suffix to match.
    const std::string iterations = "/iterations:" + std::to_string(builds);
    quarnbench::RatioReporter reporter({{"BM_NavMeshBuild" + iterations, "BM_RecastBuild" + iterations},
                                        {"BM_RouteCreate", "BM_DetourRoute"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    quarn::graphics::Display::destroyDisplay();
    return 0;
}
