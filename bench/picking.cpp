// Ray picking on a visual of 100k triangles: building its octree and casting
// rays through it (all hits with position, normal and texture coordinate),
// beside Bullet's bounding-volume tree over the same triangle mesh when the
// heavy anchors are built. Also the edge-adjacency and shadow-volume builds
// at 10k and 100k triangles, whose time per triangle should stay flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/ray.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"

#ifdef QUARN_PICKING_BULLET
#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#endif

namespace {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Ray;
using quarn::math::Vector;

// A bumpy height field of side x side quads, two triangles each, over
// [0, side] in x and z.
struct Terrain
{
    // Corners come from (side + 1) x (side + 1) grid points, stored row by row along x.
    // Neighbouring quads use the same vertex indices rather than copies of the points.
    explicit Terrain(std::uint32_t side) : side(side)
    {
        for (std::uint32_t z = 0; z <= side; ++z) {
            for (std::uint32_t x = 0; x <= side; ++x) {
                positions.push_back(float(x));
                // The height stays within -2 and 2, which the ray origins and the light position
                // further down count on to be above the surface.
                positions.push_back(std::sin(x * 0.3f) * std::cos(z * 0.2f) * 2.0f);
                positions.push_back(float(z));
            }
        }
        const std::uint32_t row = side + 1;
        for (std::uint32_t z = 0; z < side; ++z) {
            for (std::uint32_t x = 0; x < side; ++x) {
                const std::uint32_t a = z * row + x;
                // With side 2 a row holds 3 vertices, so the quad at x 1, z 0 has a = 1 and gives
                // triangles 1, 4, 2 and 2, 4, 5. The diagonal 2-4 runs in opposite directions in
                // the two, which keeps their winding the same.
                for (std::uint32_t i : {a, a + row, a + 1, a + 1, a + row, a + row + 1})
                    indices.push_back(i);
            }
        }
    }
    std::uint32_t side;
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
};

// The side of a terrain of at least that many triangles; the smoke run of
// the test suite takes a tenth at most.
std::uint32_t sideFor(std::int64_t triangles)
{
    if (std::getenv("QUARN_BENCH_SMOKE"))
        triangles = std::min<std::int64_t>(triangles, 10000);
    // Two triangles per quad, rounded up: 100000 gives sqrt(50000) = 223.6, so side 224 and 100352
    // triangles. The benchmarks therefore count their items from the index list and not from the
    // number asked for.
    return std::uint32_t(std::ceil(std::sqrt(double(triangles) / 2.0)));
}

// Hands a terrain to the engine as a mesh of positions and one indexed triangle list. It keeps
// only a reference, so the terrain has to outlive the visual and its clones.
class TerrainVisual : public quarn::objects::Visual
{
public:
    explicit TerrainVisual(const Terrain& terrain) : m_terrain(terrain) {}
    void updateMesh() override
    {
        auto* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
        vertices->setFormatFlags(VertexFormat::VF_POSITION);
        vertices->setCount(std::uint32_t(m_terrain.positions.size() / 3));
        {
            // The inner block ends the vertex lock before the submesh is made. The copy writes
            // three packed floats per vertex, so the format flags and the count above must
            // describe just that.
            quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
            std::copy(m_terrain.positions.begin(), m_terrain.positions.end(), lock.as<float>());
        }
        // Without this, a second update would add another submesh beside the first.
        clearSubMeshes();
        IndexBuffer* indices = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
        indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
        // Four bytes match the 32-bit indices copied below; a smaller element size would make the
        // buffer too short for that copy.
        indices->setElementSize(4);
        indices->setCount(std::uint32_t(m_terrain.indices.size()));
        quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        std::copy(m_terrain.indices.begin(), m_terrain.indices.end(), lock.as<std::uint32_t>());
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new TerrainVisual(m_terrain); }

private:
    const Terrain& m_terrain;
};

const Terrain& terrain100k()
{
    // Built on the first call and shared from then on by the octree and Bullet benchmarks, so both
    // work on the same triangles.
    static const Terrain terrain(sideFor(100000));
    return terrain;
}

// Slanted rays from above the terrain towards random points on it.
std::vector<Ray> rays(const Terrain& terrain, std::size_t count)
{
    // The fixed seed gives each call the same sequence, so the octree and Bullet are asked about
    // the same rays.
    std::mt19937 random(11);
    // Origins keep half a unit away from the border. From height 20 down to -2 a ray drifts
    // sideways by at most 22 * 0.3 = 6.6 along each axis, so one that starts near the border can
    // still miss.
    std::uniform_real_distribution<float> spot(0.5f, float(terrain.side) - 0.5f);
    std::uniform_real_distribution<float> slant(-0.3f, 0.3f);
    std::vector<Ray> out;
    for (std::size_t i = 0; i < count; ++i)
        out.emplace_back(Vector(spot(random), 20.0f, spot(random), 1.0f), Vector(slant(random), -1.0f, slant(random), 0.0f));
    return out;
}

// One iteration casts this whole batch: the reported time is for 1000 rays, while the item rate
// counts single rays.
constexpr std::size_t RAY_COUNT = 1000;
// Long enough for a ray segment to leave the terrain.
constexpr float RAY_LENGTH = 100.0f;

void BM_OctreeBuild(benchmark::State& state)
{
    quarn::core::RefPtr<TerrainVisual> visual = new TerrainVisual(terrain100k());
    // Fills the mesh buffers ahead of the loop, so that only the tree build is timed.
    visual->updateMeshIfDirty();
    for (auto _ : state)
        visual->rebuildIntersectionTree();
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(terrain100k().indices.size() / 3));
}

void BM_OctreeRays(benchmark::State& state)
{
    quarn::core::RefPtr<TerrainVisual> visual = new TerrainVisual(terrain100k());
    quarn::core::RefPtr<quarn::objects::Node> node = new quarn::objects::Node(visual.get());
    // The returned root is not needed; asking for it here keeps any work of the first request out
    // of the timed loop.
    visual->intersectionTreeRoot();
    const std::vector<Ray> all = rays(terrain100k(), RAY_COUNT);
    std::size_t hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : all)
            hits += visual->intersect(ray, node.get()).size();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(std::int64_t(state.iterations() * RAY_COUNT));
}

#ifdef QUARN_PICKING_BULLET
// Bullet over the same vertices and indices, with its quantised tree.
struct BulletMesh
{
    explicit BulletMesh(const Terrain& terrain)
        : indices(terrain.indices.begin(), terrain.indices.end()), positions(terrain.positions),
          array(int(indices.size() / 3), indices.data(), 3 * sizeof(int), int(positions.size() / 3), positions.data(),
                3 * sizeof(float))
    {
    }
    // Bullet's array below takes int indices, hence a converted copy of the unsigned ones.
    std::vector<int> indices;
    std::vector<float> positions;
    // Stores pointers into the two vectors above and copies nothing. They must be declared first,
    // so that they are filled when their addresses are taken, and must not be resized afterwards.
    btTriangleIndexVertexArray array;
};

// Keeps every hit, as the visual's query does.
class AllHits : public btTriangleRaycastCallback
{
public:
    AllHits(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override
    {
        ++hits;
        benchmark::DoNotOptimize(normal);
        (void)fraction;
        // Bullet goes on searching up to the fraction returned here. Handing back the unchanged
        // limit keeps the whole segment open, whereas returning the hit's own fraction would cut
        // off everything behind it.
        return m_hitFraction;
    }
    std::size_t hits = 0;
};

void BM_BulletBuild(benchmark::State& state)
{
    BulletMesh mesh(terrain100k());
    for (auto _ : state) {
        // The constructor builds the tree, so making the shape is the work measured; its
        // destruction at the end of the pass is timed as well.
        btBvhTriangleMeshShape shape(&mesh.array, true);
        benchmark::DoNotOptimize(&shape);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(terrain100k().indices.size() / 3));
}

void BM_BulletRays(benchmark::State& state)
{
    BulletMesh mesh(terrain100k());
    btBvhTriangleMeshShape shape(&mesh.array, true);
    const std::vector<Ray> all = rays(terrain100k(), RAY_COUNT);
    std::size_t hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : all) {
            // Bullet wants a segment with two ends, so the direction is scaled to RAY_LENGTH
            // whatever its own length. Even the most slanted ray, (0.3, -1, 0.3) with length
            // 1.086, drops by about 92 and ends far below the lowest point.
            const Vector d = ray.direction * (RAY_LENGTH / ray.direction.length());
            const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
            const btVector3 to(ray.origin.x + d.x, ray.origin.y + d.y, ray.origin.z + d.z);
            // The hit limit and the counter belong to one segment, so each ray gets a callback of
            // its own.
            AllHits callback(from, to);
            shape.performRaycast(&callback, from, to);
            hits += callback.hits;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(std::int64_t(state.iterations() * RAY_COUNT));
}

BENCHMARK(BM_BulletBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletRays)->Unit(benchmark::kMicrosecond);
#endif

void BM_AdjacencyBuild(benchmark::State& state)
{
    // Declared before the visual and so destroyed after it, as the visual only refers to the
    // terrain.
    const Terrain terrain(sideFor(state.range(0)));
    quarn::core::RefPtr<TerrainVisual> visual = new TerrainVisual(terrain);
    visual->updateMeshIfDirty();
    for (auto _ : state)
        visual->rebuildTriangleList(true);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(terrain.indices.size() / 3));
}

void BM_ShadowVolumeBuild(benchmark::State& state)
{
    const Terrain terrain(sideFor(state.range(0)));
    quarn::core::RefPtr<TerrainVisual> visual = new TerrainVisual(terrain);
    quarn::core::RefPtr<quarn::objects::Node> caster = new quarn::objects::Node(visual.get());
    quarn::core::RefPtr<quarn::objects::Node> light = new quarn::objects::Node;
    // Low and to the side, so the bumps cast long silhouettes.
    light->setTranslation(Vector(-10.0f, 3.0f, float(terrain.side) * 0.5f, 1.0f));
    // Caster and light are passed in once here; the timed call below takes no arguments and
    // repeats the build for them.
    visual->updateShadowVolume(caster.get(), light.get());
    for (auto _ : state)
        visual->buildShadowVolume();
    // Read after the loop, this is the size of the last volume built, to set beside the time when
    // the two terrain sizes are compared.
    state.counters["vertices"] = double(visual->getShadowVertexCount());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(terrain.indices.size() / 3));
}

BENCHMARK(BM_OctreeBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OctreeRays)->Unit(benchmark::kMicrosecond);
// The argument is the number of triangles wanted. If the cost is linear, both sizes show about the
// same item rate.
BENCHMARK(BM_AdjacencyBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowVolumeBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Buffers in system memory, without the warning of an implicit display.
    quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay);
    // In each pair the engine's benchmark comes first and the Bullet one it is held against
    // second. The names must match the registered functions.
    const int result = quarnbench::runWithRatios(
        argc, argv, {{"BM_OctreeBuild", "BM_BulletBuild"}, {"BM_OctreeRays", "BM_BulletRays"}});
    // Comes after the benchmarks, whose visuals and buffers are local to them and gone by now. The
    // shared terrain that remains holds plain vectors only.
    quarn::graphics::Display::destroyDisplay();
    return result;
}
