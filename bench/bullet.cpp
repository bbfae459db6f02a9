// The Bullet space stepping 100, 500 and 2,000 falling hull pieces on a
// 10,000-triangle floor, and casting all-hits rays, each against the same
// Bullet world driven directly in the same run. processContacts is timed on
// its own over the settled world to show its share of a step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/meshfixtures.h"
#include "bench/plainbulletworld.h"
#include "bench/ratioreporter.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/convexhull.h"
#include "quarn/math/random.h"
#include "quarn/math/ray.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/rayintersector.h"

using quarn::bench::BufferDisplay;
using quarn::bench::TriangleMeshVisual;

namespace {

using quarn::core::RefPtr;
using quarn::math::Vector;

// Compares the engine's physics space with plain Bullet on the same scene. EngineWorld and
// PlainWorld build the same floor and the same hull pieces from shared helpers, so both
// simulations start alike and the ratio shows the cost of the engine's layer. Stepping runs for a
// fixed number of iterations, so both sides go through the same stretch of falling and settling.
// main() installs a display for the mesh buffers, registers the benchmarks and reports the ratios
// by name.
constexpr double STEP = 1.0 / 60.0;
constexpr int FLOOR_CELLS = 71; // 10,082 triangles
constexpr float FLOOR_HALF = 40.0f;
constexpr int RAYS = 1000;

// Checked by steps(), where it cuts the simulated steps from 240 to 2.
bool smoke() { return std::getenv("QUARN_BENCH_SMOKE") != nullptr; }

// The hull builder perturbs its points at random; every piece of both worlds
// starts it from the same state, so all pieces are the very same hull and
// both worlds play out the same simulation.
void repeatHull()
{
    quarn::math::convexHullRandom().setState(12345);
}

RefPtr<TriangleMeshVisual> floorMesh()
{
    std::vector<float> p;
    std::vector<std::uint32_t> indices;
    // The floor spans 80 units, so a cell is 80 / 71, about 1.13 units wide, slightly more than a
    // piece.
    const float step = 2.0f * FLOOR_HALF / float(FLOOR_CELLS);
    for (int z = 0; z <= FLOOR_CELLS; ++z)
        for (int x = 0; x <= FLOOR_CELLS; ++x)
            p.insert(p.end(), {-FLOOR_HALF + step * float(x), 0.0f, -FLOOR_HALF + step * float(z)});
    // Points are stored row by row along x with 72 to a row, so at(0, 1) is 72.
    const auto at = [](int x, int z) { return std::uint32_t(z * (FLOOR_CELLS + 1) + x); };
    // Both triangles of a cell wind counter-clockwise seen from above, so their normals point up
    // towards the pieces.
    for (int z = 0; z < FLOOR_CELLS; ++z)
        for (int x = 0; x < FLOOR_CELLS; ++x)
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1),
                                           at(x + 1, z + 1)});
    RefPtr<TriangleMeshVisual> visual = new TriangleMeshVisual(p, indices);
    // Fills the buffers now, because the shapes are made from this mesh straight afterwards and
    // nothing draws it first.
    visual->updateMeshIfDirty();
    return visual;
}

RefPtr<TriangleMeshVisual> pieceMesh()
{
    std::vector<float> p;
    // The three low bits of i choose the sign on each axis, which gives the eight corners of a
    // unit cube: i = 5 is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        p.insert(p.end(), {i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    RefPtr<TriangleMeshVisual> visual =
        new TriangleMeshVisual(p, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    visual->updateMeshIfDirty();
    return visual;
}

// Where piece i starts: a grid one piece high, 1.2 apart.
btVector3 piecePosition(int i, int count)
{
    // The side is rounded up so that every piece has a place: 2000 pieces need 45 per row. They
    // then reach 22 * 1.2 = 26.4 units from the centre, well within the floor's 40. Pieces are 1
    // wide, which leaves gaps of 0.2, and they start with their undersides 0.5 above the floor.
    const int side = int(std::ceil(std::sqrt(double(count))));
    return btVector3(float(i % side - side / 2) * 1.2f, 1.0f, float(i / side - side / 2) * 1.2f);
}

struct EngineWorld
{
    RefPtr<quarn::bullet::BulletSpace> space = new quarn::bullet::BulletSpace;
    double time = 0.0;

    explicit EngineWorld(int pieces)
    {
        RefPtr<TriangleMeshVisual> floor = floorMesh();
        RefPtr<quarn::physics::Body> ground = space->createBody();
        ground->createMeshShape(floor.get());
        ground->build();
        space->addBody(ground.get());
        RefPtr<TriangleMeshVisual> piece = pieceMesh();
        for (int i = 0; i < pieces; ++i) {
            RefPtr<quarn::physics::Body> body = space->createBody();
            // Needed before every single hull, not once per world, since building a hull advances
            // the random state. PlainWorld does the same.
            repeatHull();
            body->createConvexHullShape(piece.get());
            body->setDynamic(true);
            body->setMass(1.0f);
            // Shape, dynamic flag and mass are all set before build(); the position follows, and
            // the body joins the space last.
            body->build();
            const btVector3 at = piecePosition(i, pieces);
            body->setPosition(Vector(at.x(), at.y(), at.z()));
            space->addBody(body.get());
        }
    }
};

// The same world on Bullet alone.
struct PlainWorld : quarn::bench::PlainBulletWorld
{
    // Owns the shapes the bodies point to, so each must live until its body has been removed.
    std::vector<std::unique_ptr<btConvexHullShape>> hulls;

    explicit PlainWorld(int pieces) : PlainBulletWorld(*floorMesh())
    {
        floor.setFriction(1.0f);
        // The hulls the engine makes.
        RefPtr<quarn::bullet::BulletBody> model = new quarn::bullet::BulletBody;
        RefPtr<TriangleMeshVisual> piece = pieceMesh();
        for (int i = 0; i < pieces; ++i) {
            repeatHull();
            model->createConvexHullShape(piece.get());
            // The static cast holds only because a convex hull was created in the line above.
            const auto* engineHull = static_cast<const btConvexHullShape*>(model->shape());
            hulls.push_back(std::make_unique<btConvexHullShape>());
            btConvexHullShape& hull = *hulls.back();
            // Passing false puts off the bounding box for each added point; it is computed once
            // after the loop, and without that call it would not match the points.
            for (int k = 0; k < engineHull->getNumPoints(); ++k)
                hull.addPoint(engineHull->getUnscaledPoints()[k], false);
            hull.recalcLocalAabb();
            addBody(1.0f, hull, piecePosition(i, pieces), 1.0f);
        }
    }

    // Bodies go first: the hulls are members of this struct and are destroyed before the base
    // class, which would otherwise still hold bodies using them.
    ~PlainWorld() { removeBodies(); }
};

// 240 steps are four simulated seconds. The count serves both as the fixed number of iterations
// and as the settling time before contacts are measured.
int steps() { return smoke() ? 2 : 240; }

void BM_SimulateSpace(benchmark::State& state)
{
    EngineWorld w(int(state.range(0)));
    // Time moves on by one step per pass, so each iteration measures a different moment of the
    // same fall.
    for (auto _ : state)
        w.space->simulate(w.time += STEP, STEP);
    state.SetItemsProcessed(state.iterations());
}

void BM_SimulateBullet(benchmark::State& state)
{
    PlainWorld w(int(state.range(0)));
    // Bullet cuts the 1/60 s into substeps of 0.01 s and carries the rest over, so three calls
    // make about five substeps. The limit of 1000 is far above that, so no time is dropped.
    for (auto _ : state)
        w.world.stepSimulation(float(STEP), 1000, 0.01f);
    state.SetItemsProcessed(state.iterations());
}

void BM_ProcessContacts(benchmark::State& state)
{
    EngineWorld w(int(state.range(0)));
    // Settling happens outside the timed loop. The loop then goes through the contacts again and
    // again without stepping, so the pieces do not move on between passes.
    for (int i = 0; i < steps(); ++i)
        w.space->simulate(w.time += STEP, STEP);
    for (auto _ : state)
        w.space->processContacts(3);
}

// Rays straight down through the pieces onto the floor.
btVector3 rayOrigin(int i)
{
    // The 1000 rays form a grid of 40 by 25, 0.7 apart: x runs from -14 to 13.3 and z from -8.4 to
    // 8.4, at a height of 20.
    return btVector3(float(i % 40 - 20) * 0.7f, 20.0f, float(i / 40 % 25 - 12) * 0.7f);
}

void BM_RaysSpace(benchmark::State& state)
{
    EngineWorld w(500);
    // Both ray benchmarks take one step before the first ray, so that the rays meet worlds in a
    // like state.
    w.space->simulate(0.0, STEP);
    std::size_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < RAYS; ++i) {
            const btVector3 o = rayOrigin(i);
            quarn::physics::RayIntersector ray(
                quarn::math::Ray(Vector(o.x(), o.y(), o.z()), Vector(0.0f, -1.0f, 0.0f, 0.0f)));
            // A length of 40 from height 20 ends at -20, beyond the floor at 0. BM_RaysBullet
            // covers the same stretch with its end point.
            w.space->rayTest(ray, 40.0f);
            hits += ray.intersections().size();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * RAYS);
}

void BM_RaysBullet(benchmark::State& state)
{
    PlainWorld w(500);
    w.world.stepSimulation(float(STEP), 1000, 0.01f);
    std::size_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < RAYS; ++i) {
            const btVector3 from = rayOrigin(i);
            const btVector3 to = from + btVector3(0.0f, -40.0f, 0.0f);
            // Collects all hits along the ray, not just the nearest, to match the engine's
            // intersector. A new callback for each ray starts with an empty list.
            btCollisionWorld::AllHitsRayResultCallback callback(from, to);
            w.world.rayTest(from, to, callback);
            hits += std::size_t(callback.m_collisionObjects.size());
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * RAYS);
}

void registerAll()
{
    for (int pieces : {100, 500, 2000}) {
        // A fixed iteration count becomes part of the benchmark's name, as in
        // "BM_SimulateSpace/100/iterations:240". The pairs in main() spell these names out, so a
        // change to the count in steps() or to the piece counts must be repeated there.
        benchmark::RegisterBenchmark("BM_SimulateSpace", BM_SimulateSpace)
            ->Arg(pieces)->Iterations(steps())->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SimulateBullet", BM_SimulateBullet)
            ->Arg(pieces)->Iterations(steps())->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ProcessContacts", BM_ProcessContacts)->Arg(pieces)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_RaysSpace", BM_RaysSpace)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RaysBullet", BM_RaysBullet)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    quarn::graphics::Display::setInstance(new BufferDisplay);
    registerAll();
    benchmark::Initialize(&argc, argv);
    quarnbench::RatioReporter reporter({{"BM_SimulateSpace/100/iterations:240", "BM_SimulateBullet/100/iterations:240"},
                                        {"BM_SimulateSpace/500/iterations:240", "BM_SimulateBullet/500/iterations:240"},
                                        {"BM_SimulateSpace/2000/iterations:240", "BM_SimulateBullet/2000/iterations:240"},
                                        {"BM_ProcessContacts/2000", "BM_SimulateSpace/2000/iterations:240"},
                                        {"BM_ProcessContacts/500", "BM_SimulateSpace/500/iterations:240"},
                                        {"BM_RaysSpace", "BM_RaysBullet"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The display goes last, after the benchmarks and their meshes are done with it.
    quarn::graphics::Display::destroyDisplay();
    return 0;
}
