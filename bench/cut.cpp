// The player's cut on Bullet: a noisy rock of 1k, 10k and 50k triangles cut
// from the commit to the falling pieces (held, split with the kerf, capped,
// islands made crystals with glowing cut faces, hull bodies built and added
// to the world), with the split alone beside it as the first stage of the
// breakdown; the finish task cutting five 10k-triangle stones in one frame;
// and the validation of a line over 10, 100 and 1000 crystals on a
// 100k-triangle floor. The anchor does the splitter's bare sequence on the
// same rock and gives each island a convex-hull body in plain Bullet.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/cutmechanics.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "bench/meshfixtures.h"
#include "bench/plainbulletworld.h"
#include "bench/ratioreporter.h"
#include "bench/rockmesh.h"
#include "bench/spheremesh.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/convexhull.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/physics/body.h"

namespace {

using quarn::core::RefPtr;
using quarn::math::Vector;
using quarn::pebblewick::Crystal;
using quarn::pebblewick::Entity;
using quarn::pebblewick::WorldModel;
namespace cm = quarn::pebblewick::pellix::cutmechanics;

const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;

const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new quarn::bench::BufferDisplay);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_WARNING);
    quarn::pebblewick::seedGameGenerators(5);
    quarn::math::convexHullRandom().setState(7);
    quarn::pebblewick::kernel::Settings::registryMutable().setValue("pellix.laser.mindistance", "1");
    // The cut faces' texture as the preloader holds it.
    quarn::assets::ResourceManager::instance().registerResource("textures.cuttexture", new quarn::graphics::Texture);
    return true;
}();

// A noisy rock of about the triangle count with a radius of 1 m.
const quarnbench::SphereMesh& sphere(std::uint32_t triangles)
{
    static const quarnbench::SphereMesh tiny(16, 8, 0.1f, 3);
    static const quarnbench::SphereMesh small(32, 16, 0.1f, 3);
    static const quarnbench::SphereMesh medium(100, 51, 0.1f, 3);
    static const quarnbench::SphereMesh large(224, 113, 0.1f, 3);
    if (SMOKE)
        return tiny;
    return triangles >= 50000 ? large : triangles >= 10000 ? medium : small;
}

// Its normals made unit length, as a level's meshes have them: the cut
// drops pieces whose mesh fails the check.
quarn::objects::MeshRefPtr makeRock(std::uint32_t triangles)
{
    quarn::objects::MeshRefPtr mesh = quarnbench::rockMesh(sphere(triangles), 1.0f);
    quarn::graphics::VertexBuffer& vertices = *mesh->getVertexBuffer();
    const quarn::graphics::VertexFormat& format = vertices.getFormat();
    quarn::graphics::DisplayBufferLock lock(vertices, quarn::core::BufferBase::LOCK_WRITE);
    for (std::uint32_t v = 0; v < vertices.getCount(); ++v) {
        auto* n = reinterpret_cast<float*>(lock.data() + std::size_t(v) * format.getStride() +
                                           format.getOffset(quarn::graphics::VertexFormat::SLOT_NORMAL));
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int k = 0; k < 3; ++k)
            n[k] /= length;
    }
    return mesh;
}

// The camera 10 m in front of the rocks, the line vertical and a little off
// the rocks' centres: the plane is nearly x = 0.1.
const Vector CAMERA(0.0f, 0.0f, 10.0f, 1.0f);
const Vector LINE_START(0.1f, 3.0f, 0.0f, 1.0f);
const Vector LINE_END(0.1f, -3.0f, 0.0f, 1.0f);

// A level as the crystals see it: a Bullet space, a world model and a root
// node, installed as the current stage while it lives.
class BenchStage : public quarn::pebblewick::settings::ControlledStage, public quarn::pebblewick::LevelServices
{
public:
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool,
                              quarn::pebblewick::renderer::RenderTargetManager&) override
    {
    }
    quarn::objects::Node* getParticleScene() override { return root.get(); }
    quarn::objects::Node* getFluffScene() override { return root.get(); }
    quarn::pebblewick::renderer::UniformManager* getUniformManager() override { return nullptr; }
    quarn::pebblewick::PixelSampler* getPixelSampler() override { return nullptr; }
    quarn::objects::Node* getPlayerNode() override { return nullptr; }
    quarn::physics::Space* getPhysicsSpace() override { return space.get(); }
    WorldModel* getWorldModel() override { return &world; }
    quarn::objects::Node* getSceneRoot() override { return root.get(); }
    quarn::objects::Node* getCameraNode() override { return camera.get(); }

    RefPtr<quarn::bullet::BulletSpace> space = new quarn::bullet::BulletSpace;
    quarn::objects::NodeRefPtr root = new quarn::objects::Node;
    RefPtr<quarn::objects::Camera> camera = new quarn::objects::Camera;
    WorldModel world{space.get()};
};

class BenchStageControl : public quarn::pebblewick::settings::StageControl
{
public:
    explicit BenchStageControl(quarn::pebblewick::settings::ControlledStage* stage) : m_stage(stage)
    {
        StageControl::setInstance(this);
    }
    ~BenchStageControl() override { StageControl::setInstance(nullptr); }
    quarn::pebblewick::settings::ControlledStage* getActiveLevel() override { return m_stage; }
    quarn::pebblewick::settings::ControlledStage* getCurrentStage() override { return m_stage; }

private:
    quarn::pebblewick::settings::ControlledStage* m_stage;
};

// A plain level entity: the floor the validation's rays also meet.
class Ground : public Entity
{
public:
    Ground() : Entity(AB_NEVER, RB_KEEP, BO_STATIC) {}
    quarn::core::Identifier identifier() const override { return quarn::core::Identifier("benchground"); }
    Entity* clone() const override { return new Ground(*this); }
};

struct CutScene
{
    BenchStage stage;
    BenchStageControl control{&stage};

    CutScene() { stage.camera->setTranslation(CAMERA); }
    ~CutScene() { stage.world.removeAllEntities(); }

    Crystal* addRock(quarn::objects::Visual* visual, const Vector& at,
                     Entity::BodyBehavior behaviour = Entity::BO_DYNAMIC)
    {
        RefPtr<Crystal> rock = new Crystal;
        quarn::objects::NodeRefPtr node = new quarn::objects::Node(visual);
        node->setTranslation(at);
        rock->setNode(node.get());
        rock->setName("rock");
        rock->setBodyBehavior(behaviour);
        rock->setMass(100.0f);
        stage.world.addEntity(rock.get());
        return rock.get();
    }

    // The aim's plan for the rocks: the line, the camera and one marked
    // record each.
    static cm::CutPlan planFor(const std::vector<Crystal*>& rocks)
    {
        cm::CutPlan plan;
        plan.m_lineStart = LINE_START;
        plan.m_lineEnd = LINE_END;
        plan.m_cameraPosition = CAMERA;
        for (Crystal* rock : rocks) {
            cm::MarkedStone record(rock);
            record.m_crystal = rock;
            plan.m_markedStones.push_back(record);
        }
        return plan;
    }

    // Everything but the floor goes.
    void clearCrystals()
    {
        const std::vector<Entity*> crystals = stage.world.getEntitiesOfType(Crystal::IDENTIFIER);
        for (Entity* crystal : crystals)
            stage.world.removeEntity(crystal);
        const std::vector<Entity*> glows =
            stage.world.getEntitiesOfType(quarn::pebblewick::CuttingVolume::IDENTIFIER);
        for (Entity* glow : glows)
            stage.world.removeEntity(glow);
    }
};

// The whole cut of one rock, from the commit (holding the stones) to the
// pieces falling as bodies in the world.
void Cut(benchmark::State& state)
{
    const auto triangles = std::uint32_t(state.range(0));
    quarn::objects::MeshRefPtr rock = makeRock(triangles);
    CutScene scene;
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Crystal* crystal = scene.addRock(rock.get(), Vector(0.0f, 0.0f, 0.0f));
        cm::CutPlan plan = CutScene::planFor({crystal});
        state.ResumeTiming();
        cm::setStonesHeld(plan, true);
        cm::cutCrystal(plan, cm::CutTools{}, crystal);
        state.PauseTiming();
        pieces = scene.stage.world.getEntitiesOfType(Crystal::IDENTIFIER).size();
        if (pieces < 2) {
            state.SkipWithError("the rock was not cut");
            break;
        }
        scene.clearCrystals();
        state.ResumeTiming();
    }
    state.counters["triangles"] = double(sphere(triangles).triangleCount());
    state.counters["pieces"] = double(pieces);
}
BENCHMARK(Cut)->ArgName("triangles")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The first stage of the cut alone: the split into piece crystals with
// their meshes and cut faces, before materials, bodies and the world.
void CutSplit(benchmark::State& state)
{
    const auto triangles = std::uint32_t(state.range(0));
    quarn::objects::MeshRefPtr rock = makeRock(triangles);
    CutScene scene;
    Crystal* crystal = scene.addRock(rock.get(), Vector(0.0f, 0.0f, 0.0f));
    std::size_t count = 0;
    for (auto _ : state) {
        cm::CutPieceList pieces;
        cm::splitCrystal(LINE_END - CAMERA, *crystal, CAMERA, LINE_START - CAMERA, pieces);
        count = pieces.size();
    }
    state.counters["pieces"] = double(count);
}
BENCHMARK(CutSplit)->ArgName("triangles")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The anchor: the splitter's bare sequence on the same rock and plane (the
// kerf's two planes, caps, islands, each measured and built), then a convex
// hull of each island's vertices as a body in plain Bullet.
void SplitterAndHullBodies(benchmark::State& state)
{
    const auto triangles = std::uint32_t(state.range(0));
    quarn::objects::MeshRefPtr rock = makeRock(triangles);
    RefPtr<quarn::bench::TriangleMeshVisual> floor =
        new quarn::bench::TriangleMeshVisual({-50, 0, -50, 50, 0, -50, -50, 0, 50, 50, 0, 50}, {0, 2, 1, 1, 2, 3});
    quarn::bench::PlainBulletWorld bullet(*floor);
    std::vector<std::unique_ptr<btConvexHullShape>> shapes;
    const Vector a = LINE_START - CAMERA, b = LINE_END - CAMERA;
    const Vector n = a.cross(b).normalized();
    const quarn::math::Plane back(-n, n.dot(CAMERA) - 0.025f);
    const quarn::math::Plane front(n, -(n.dot(CAMERA) + 0.025f));
    std::size_t islands = 0;
    for (auto _ : state) {
        quarn::mesh::MeshSplitter splitter;
        splitter.readTriangles(*rock);
        splitter.readVertices(*rock);
        splitter.sortTriangles();
        benchmark::DoNotOptimize(splitter.computeVolume(1));
        std::vector<quarn::mesh::MeshSplitter::CutEdge> edges;
        splitter.splitByPlane(quarn::mesh::MeshSplitter::SPLIT_KEEP_FRONT, 1, 2, 0, back, edges);
        splitter.capCut(back.normal, 2, edges);
        splitter.sortTriangles();
        edges.clear();
        splitter.splitByPlane(quarn::mesh::MeshSplitter::SPLIT_KEEP_FRONT, 1, 3, 0, front, edges);
        splitter.capCut(front.normal, 3, edges);
        splitter.sortTriangles();
        const std::uint16_t upper = splitter.separateConnectedParts(2, 100);
        const std::uint16_t lower = splitter.separateConnectedParts(3, std::uint16_t(100 + upper));
        splitter.sortTriangles();
        islands = std::size_t(upper + lower);
        for (std::uint16_t island = 100; island < 100 + upper + lower; ++island) {
            const float volume = splitter.computeVolume(island);
            const Vector centre = splitter.computeCentroid(island);
            quarn::objects::MeshRefPtr visual = new quarn::objects::Mesh;
            splitter.buildMesh(island, quarn::math::Matrix::translationMatrix(-centre), *visual);
            // The island's corners, read back from its vertex buffer.
            quarn::graphics::VertexBuffer* vertices = visual->getVertexBuffer();
            const std::uint32_t stride = vertices->getFormat().getStride();
            std::vector<float> corners;
            corners.reserve(vertices->getCount() * 3);
            {
                quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
                for (std::uint32_t v = 0; v < vertices->getCount(); ++v) {
                    const auto* p = reinterpret_cast<const float*>(lock.data() + std::size_t(v) * stride);
                    corners.insert(corners.end(), {p[0], p[1], p[2]});
                }
            }
            btConvexHullComputer hull;
            hull.compute(corners.data(), 3 * sizeof(float), int(corners.size() / 3), 0.0f, 0.0f);
            auto shape = std::make_unique<btConvexHullShape>();
            for (int v = 0; v < hull.vertices.size(); ++v)
                shape->addPoint(hull.vertices[v], false);
            shape->recalcLocalAabb();
            bullet.addBody(100.0f * volume, *shape, btVector3(centre.x, centre.y, centre.z), 0.5f);
            shapes.push_back(std::move(shape));
        }
        state.PauseTiming();
        bullet.removeBodies();
        bullet.states.clear();
        shapes.clear();
        state.ResumeTiming();
    }
    state.counters["pieces"] = double(islands);
}
BENCHMARK(SplitterAndHullBodies)
    ->ArgName("triangles")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// The finish task's frame: the five 10k-triangle stones still marked cut
// one after another.
void FinishFiveStones(benchmark::State& state)
{
    quarn::objects::MeshRefPtr rock = makeRock(10000);
    CutScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Crystal*> rocks;
        for (int i = 0; i < 5; ++i)
            rocks.push_back(scene.addRock(rock.get(), Vector(0.0f, 2.5f * float(i - 2), 0.0f)));
        cm::CutPlan plan = CutScene::planFor(rocks);
        cm::setStonesHeld(plan, true);
        state.ResumeTiming();
        cm::cutRemainingStones(plan, cm::CutTools{});
        state.PauseTiming();
        if (scene.stage.world.getEntitiesOfType(Crystal::IDENTIFIER).size() < 10) {
            state.SkipWithError("not every stone was cut");
            break;
        }
        scene.clearCrystals();
        state.ResumeTiming();
    }
}
BENCHMARK(FinishFiveStones)->Unit(benchmark::kMillisecond);

// A 100k-triangle floor of 2 m cells, and the crystals in a grid on it
// around the line's plane: one validation of the line.
void ValidateCut(benchmark::State& state)
{
    const int crystals = int(state.range(0));
    CutScene scene;
    const int cells = SMOKE ? 20 : 224;
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
    const float half = float(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            positions.insert(positions.end(), {-half + 2.0f * float(x), -1.0f, -half + 2.0f * float(z)});
    const auto at = [cells](int x, int z) { return std::uint32_t(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            indices.insert(indices.end(),
                           {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    RefPtr<quarn::bench::TriangleMeshVisual> floor = new quarn::bench::TriangleMeshVisual(positions, indices);
    RefPtr<Ground> ground = new Ground;
    ground->setNode(new quarn::objects::Node(floor.get()));
    scene.stage.world.addEntity(ground.get());

    quarn::objects::MeshRefPtr rock = makeRock(1000);
    const int side = int(std::ceil(std::sqrt(double(crystals))));
    for (int i = 0; i < crystals; ++i)
        scene.addRock(rock.get(), Vector(3.0f * float(i % side - side / 2), 0.0f, -3.0f * float(i / side)),
                      Entity::BO_STATIC);
    scene.stage.space->simulate(1.0 / 60.0, 1.0 / 60.0);

    cm::AimLine aim;
    aim.lineStart = Vector(1.5f, 3.0f, 1.5f, 1.0f);
    aim.lineEnd = Vector(1.5f, -1.5f, 1.5f, 1.0f);
    aim.targetPoint = Vector(1.5f, 0.0f, 1.5f, 1.0f);
    aim.camera = scene.stage.camera.get();
    aim.playerPosition = Vector(0.0f, 0.0f, 8.0f, 1.0f);
    aim.range = 60.0f;
    aim.world = &scene.stage.world;
    cm::CutPlan plan;
    for (auto _ : state)
        cm::validateCut(plan, aim);
    state.counters["marked"] = double(plan.m_markedStones.size());
}
BENCHMARK(ValidateCut)->ArgName("crystals")->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The cuts are also measured alone: a cut's figure must not depend on
    // the heap an earlier, bigger or smaller cut left behind.
    const quarnbench::RatioPairs pairs = {{"Cut/triangles:1000", "SplitterAndHullBodies/triangles:1000"},
                                          {"Cut/triangles:10000", "SplitterAndHullBodies/triangles:10000"},
                                          {"Cut/triangles:50000", "SplitterAndHullBodies/triangles:50000"}};
    return quarnbench::runWithRatios(argc, argv, pairs, false, pairs);
}
