// A 1025 x 1025 terrain: the per-frame refresh of its patches' vertices, the
// level-of-detail choice, the quadtree cull, and vertical rays through its
// patches beside Bullet's height-field ray test over the same heights.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/frustum.h"
#include "quarn/math/matrix.h"
#include "quarn/math/random.h"
#include "quarn/math/ray.h"
#include "quarn/scene/terrain/terrain.h"
#include "tests/support/bufferdisplay.h"

namespace {

using quarn::math::Vector;
using quarn::objects::Terrain;

// Setting the variable to any value, even an empty one, selects the small run.
const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;
// A count of height samples, one more than the cells: 1024 cells a side, or 64 in the smoke run.
// PatchRays takes patches of 32 cells, which gives 32 or 2 patches a side.
const unsigned RESOLUTION = SMOKE ? 65 : 1025;
constexpr int RAYS = 256;

using BufferDisplay = quarn::test::BufferDisplay<>;

// Runs during static initialisation, so the display is in place before main starts a benchmark
// that creates buffers.
const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new BufferDisplay);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_WARNING);
    return true;
}();

// One height list shared by the terrain and Bullet's shape, stored row after row. Bullet's shape
// keeps the pointer instead of copying, so the list has to outlive it; the function static does.
// Values stay within -10 and 10, the range that the Bullet shape and the quadtree query are given.
std::vector<float>& heights()
{
    static std::vector<float> h = [] {
        std::vector<float> out(std::size_t(RESOLUTION) * RESOLUTION);
        for (unsigned row = 0; row < RESOLUTION; ++row)
            for (unsigned column = 0; column < RESOLUTION; ++column)
                out[std::size_t(row) * RESOLUTION + column] =
                    10.0f * std::sin(column * 0.05f) * std::cos(row * 0.03f);
        return out;
    }();
    return h;
}

// Built on first call and kept for the whole run through the extra reference. The extent is
// RESOLUTION - 1 units, so a cell is 1 unit wide, the same spacing as Bullet's unscaled height
// field. The patches are brought up to date here, which keeps their first build out of the timed
// loops.
Terrain& terrain()
{
    static Terrain* t = [] {
        auto* made = new Terrain;
        made->addReference();
        made->resize(float(RESOLUTION - 1), float(RESOLUTION - 1), RESOLUTION, RESOLUTION);
        made->setHeights(heights().data());
        for (const auto& patch : made->getPatches())
            patch->updateMeshIfDirty();
        return made;
    }();
    return *t;
}

// Vertical rays from above at fixed pseudo-random spots.
std::vector<Vector> rayOrigins()
{
    std::vector<Vector> out;
    // The fixed seed gives both ray benchmarks the same origins.
    quarn::math::Random random(3);
    const float half = float(RESOLUTION - 1) / 2;
    // A draw of 0.25 at full size gives 0.25 * 1024 - 512 = -256. The start height of 50 clears
    // the highest peak of 10.
    for (int i = 0; i < RAYS; ++i)
        out.emplace_back(float(random.next()) * 2 * half - half, 50.0f, float(random.next()) * 2 * half - half, 1.0f);
    return out;
}

void PatchRefresh(benchmark::State& state)
{
    Terrain& t = terrain();
    for (auto _ : state) {
        for (const auto& patch : t.getPatches()) {
            // The flag must be raised again for each patch, since updateMeshIfDirty is meant to
            // skip a patch that is already up to date.
            patch->raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
            patch->updateMeshIfDirty();
        }
    }
    state.counters["patches"] = double(t.getPatches().size());
}

void LodChoice(benchmark::State& state)
{
    // Squared steps put many values near zero and few far out, up to 1023 * 1023 * 37. They are
    // worked out beforehand, so the loop times the choice alone.
    std::vector<float> distances;
    for (int i = 0; i < 1024; ++i)
        distances.push_back(float(i * i) * 37.0f);
    for (auto _ : state) {
        int sum = 0;
        for (float d : distances)
            sum += quarn::objects::TerrainPatch::chooseLod(d, 1.0f);
        benchmark::DoNotOptimize(sum);
    }
}

void QuadtreeCull(benchmark::State& state)
{
    Terrain& t = terrain();
    quarn::math::Matrix view = quarn::math::Matrix::IDENTITY;
    // Moves the world down by 30, which places the eye 30 units above the terrain's zero height.
    view(1, 3) = -30.0f;
    const float n = 1.0f, f = 2000.0f;
    quarn::math::Matrix projection = quarn::math::Matrix::IDENTITY;
    // A perspective matrix with x and y scales of 1, a 90 degree view both ways. Row 3 makes w
    // equal to -z, so z = -1 lands on depth -1 and z = -2000 on depth 1.
    projection(2, 2) = -(f + n) / (f - n);
    projection(2, 3) = -2 * f * n / (f - n);
    projection(3, 2) = -1.0f;
    projection(3, 3) = 0.0f;
    const quarn::math::Frustum frustum(view, projection);
    auto* tree = const_cast<quarn::objects::TerrainQuadTree*>(t.getQuadTree());
    for (auto _ : state)
        benchmark::DoNotOptimize(tree->query(frustum, -10.0f, 10.0f).size());
}

void PatchRays(benchmark::State& state)
{
    Terrain& t = terrain();
    const std::vector<Vector> origins = rayOrigins();
    const float cell = t.cellX();
    const int columns = t.patchColumns();
    for (auto _ : state) {
        std::size_t hits = 0;
        for (const Vector& o : origins) {
            // Shifts x from the centred frame to one that starts at 0, then divides by the patch
            // width. With 1-unit cells, x = 100 gives (100 + 512) / 32 = 19.125, so column 19. The
            // min keeps an origin on the far edge, where the division gives 32, in column 31.
            const int column = std::min(columns - 1, int((o.x + t.getExtentX() / 2) / (cell * 32)));
            const int row = std::min(t.patchRows() - 1, int((o.z + t.getExtentY() / 2) / (cell * 32)));
            quarn::objects::TerrainPatch* patch = t.getPatch(column, row);
            // Patches take rays in the terrain's frame.
            hits += patch->intersect(quarn::math::Ray(o, Vector(0, -1, 0, 0)), nullptr).size();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * RAYS);
}

void BulletHeightfieldRays(benchmark::State& state)
{
    const float half = float(RESOLUTION - 1) / 2;
    const int side = static_cast<int>(RESOLUTION);
    // Bullet centres the field on its middle cell and on the middle of the height range. The range
    // -10 to 10 is symmetric, so heights are not shifted and the surface lies where the terrain's
    // does. The 1 before PHY_FLOAT makes y the up axis.
    btHeightfieldTerrainShape shape(side, side, heights().data(), 1.0f, -10.0f, 10.0f, 1,
        PHY_FLOAT, false);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btCollisionObject object;
    object.setCollisionShape(&shape);
    world.addCollisionObject(&object);
    world.updateAabbs();
    const std::vector<Vector> origins = rayOrigins();
    (void)half;
    for (auto _ : state) {
        std::size_t hits = 0;
        for (const Vector& o : origins) {
            const btVector3 from(o.x, o.y, o.z), to(o.x, -50.0f, o.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            world.rayTest(from, to, result);
            hits += result.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
    // The object is declared after the world and so destroyed before it; it has to leave the world
    // first, because the world's destructor visits the objects still in it.
    world.removeCollisionObject(&object);
    state.SetItemsProcessed(state.iterations() * RAYS);
}

BENCHMARK(PatchRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(LodChoice)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuadtreeCull)->Unit(benchmark::kMicrosecond);
BENCHMARK(PatchRays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BulletHeightfieldRays)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Names the pair whose times are set against each other; both cast the same 256 rays.
    return quarnbench::runWithRatios(argc, argv, {{"PatchRays", "BulletHeightfieldRays"}});
}
