// Destroying crystals: the Performator's fragmentation of noisy rocks of 1k,
// 10k and 50k triangles into 4, 8 and 16 flying pieces with their entities,
// a burst of destructions up to the fragment limit, and the island step
// over 1k dynamic crystals. The anchors read the same rock once and write it
// out as one mesh (the least any piece-making touches), and walk the same
// crystals without grouping them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/fragmentedcrystal.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "bench/ratioreporter.h"
#include "bench/rockmesh.h"
#include "bench/spheremesh.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/physics/nullspace.h"
#include "tests/support/bufferdisplay.h"

namespace {

using quarn::core::RefPtr;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::pebblewick::Crystal;
using quarn::pebblewick::Entity;
using quarn::pebblewick::FragmentedCrystal;
using quarn::pebblewick::WorldModel;

const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;

const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new quarn::test::BufferDisplay<>);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_WARNING);
    // The cut faces' texture as the preloader holds it.
    quarn::assets::ResourceManager::instance().registerResource("textures.cuttexture", new quarn::graphics::Texture);
    quarn::pebblewick::seedGameGenerators(5);
    return true;
}();

// A noisy rock of about the triangle count, scaled to enclose the volume:
// positions, normals and a texture set, 4-byte indices.
quarn::objects::MeshRefPtr makeRock(std::uint32_t triangles, float volume)
{
    const bool small = SMOKE || triangles < 1000;
    const std::uint32_t slices = small ? 16 : triangles >= 50000 ? 224 : triangles >= 10000 ? 100 : 32;
    const std::uint32_t stacks = small ? 8 : triangles >= 50000 ? 113 : triangles >= 10000 ? 51 : 16;
    const quarnbench::SphereMesh s(slices, stacks, 0.05f, 3);
    const float radius = std::cbrt(3.0f * volume / (4.0f * 3.14159265f));
    return quarnbench::rockMesh(s, radius);
}

// Volumes of 50, 150 and 250 give 4, 8 and 16 pieces.
float volumeFor(int pieces) { return pieces == 4 ? 50.0f : pieces == 8 ? 150.0f : 250.0f; }

struct World
{
    RefPtr<quarn::physics::NullSpace> space = new quarn::physics::NullSpace;
    WorldModel world{space.get()};

    World() { world.getPerformator().setMaxFramentationOperations(1 << 20); }
    ~World() { world.removeAllEntities(); }

    Crystal* addRock(quarn::objects::Visual* visual)
    {
        RefPtr<Crystal> rock = new Crystal;
        rock->setNode(new quarn::objects::Node(visual));
        rock->setMass(100.0f);
        world.addEntity(rock.get());
        return rock.get();
    }
    void clearPieces()
    {
        const std::vector<Entity*> pieces = world.getEntitiesOfType(FragmentedCrystal::IDENTIFIER);
        for (Entity* piece : pieces)
            world.removeEntity(piece);
    }
};

void DestroyCrystal(benchmark::State& state)
{
    const auto triangles = std::uint32_t(state.range(0));
    const int pieces = int(state.range(1));
    quarn::objects::MeshRefPtr rock = makeRock(triangles, volumeFor(pieces));
    World w;
    for (auto _ : state) {
        state.PauseTiming();
        Crystal* crystal = w.addRock(rock.get());
        state.ResumeTiming();
        w.world.getPerformator().destroyCrystal(crystal);
        state.PauseTiming();
        if (w.world.getEntitiesOfType(FragmentedCrystal::IDENTIFIER).size() != std::size_t(pieces))
            state.SkipWithError("wrong piece count");
        w.clearPieces();
        state.ResumeTiming();
    }
}
BENCHMARK(DestroyCrystal)
    ->ArgNames({"triangles", "pieces"})
    ->ArgsProduct({{1000, 10000, 50000}, {4, 8, 16}})
    ->Unit(benchmark::kMillisecond);

// The anchor: the rock read into a working mesh, measured and written out
// whole, once.
void ReadAndBuildRock(benchmark::State& state)
{
    const auto triangles = std::uint32_t(state.range(0));
    quarn::objects::MeshRefPtr rock = makeRock(triangles, volumeFor(int(state.range(1))));
    for (auto _ : state) {
        quarn::mesh::MeshSplitter splitter;
        splitter.readVertices(*rock);
        splitter.readTriangles(*rock);
        splitter.sortTriangles();
        benchmark::DoNotOptimize(splitter.computeVolume(1));
        quarn::objects::MeshRefPtr out = new quarn::objects::Mesh;
        splitter.buildMesh(1, quarn::math::Matrix::IDENTITY, *out);
    }
}
BENCHMARK(ReadAndBuildRock)
    ->ArgNames({"triangles", "pieces"})
    ->ArgsProduct({{1000, 10000, 50000}, {4, 8, 16}})
    ->Unit(benchmark::kMillisecond);

// A burst: as many 1k-triangle rocks destroyed at once as the fragment limit
// lets break, then as many again, which vanish without pieces.
void DestroyBurst(benchmark::State& state)
{
    const int limit = int(state.range(0));
    quarn::objects::MeshRefPtr rock = makeRock(1000, volumeFor(4));
    World w;
    w.world.getPerformator().setMaxFramentationOperations(limit);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Crystal*> crystals;
        for (int i = 0; i < limit / 4 + limit; ++i)
            crystals.push_back(w.addRock(rock.get()));
        state.ResumeTiming();
        for (Crystal* crystal : crystals)
            w.world.getPerformator().destroyCrystal(crystal);
        state.PauseTiming();
        w.clearPieces();
        state.ResumeTiming();
    }
}
BENCHMARK(DestroyBurst)->ArgName("maxFramentationOperations")->Arg(64)->Unit(benchmark::kMillisecond);

// A level as the crystals see it: a Bullet space and a root node, installed
// as the current stage while it lives.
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
    WorldModel* getWorldModel() override { return world; }
    quarn::objects::Node* getSceneRoot() override { return root.get(); }

    RefPtr<quarn::bullet::BulletSpace> space = new quarn::bullet::BulletSpace;
    quarn::objects::NodeRefPtr root = new quarn::objects::Node;
    WorldModel* world = nullptr;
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

// 1k dynamic crystals on Bullet in piles of four touching stones, so that
// the step groups them into 250 islands (within the limit: none goes).
struct CrystalPile
{
    BenchStage stage;
    BenchStageControl control{&stage};
    WorldModel world{stage.space.get()};
    std::vector<RefPtr<Crystal>> crystals;

    explicit CrystalPile(int count)
    {
        stage.world = &world;
        stage.space->setGravity(quarn::math::Vector(0.0f, 0.0f, 0.0f));
        quarn::objects::MeshRefPtr rock = makeRock(200, 0.5f);
        for (int i = 0; i < count; ++i) {
            RefPtr<Crystal> crystal = new Crystal;
            quarn::objects::NodeRefPtr node = new quarn::objects::Node(rock.get());
            node->setTranslation(quarn::math::Vector(float(i % 4) * 0.95f, 0.0f, float(i / 4) * 3.0f));
            crystal->setNode(node.get());
            crystal->setMass(float(i % 17 + 1));
            crystal->setBodyBehavior(Entity::BO_DYNAMIC);
            world.addEntity(crystal.get());
            crystals.push_back(crystal);
        }
        stage.space->simulate(1.0 / 60.0, 1.0 / 60.0);
        world.getPerformator().setMaxIslandSize(8);
    }
    ~CrystalPile()
    {
        world.removeAllEntities();
        stage.world = nullptr;
    }
};

void PerformatorStep(benchmark::State& state)
{
    CrystalPile pile(SMOKE ? 64 : int(state.range(0)));
    for (auto _ : state)
        pile.world.getPerformator().step();
    state.counters["islands"] = double(pile.world.getPerformator().getIslandBuckets().size());
}
BENCHMARK(PerformatorStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The anchor: the same walk over the crystal list reading the fields the
// step tests.
void WalkCrystals(benchmark::State& state)
{
    CrystalPile pile(SMOKE ? 64 : int(state.range(0)));
    for (auto _ : state) {
        int taken = 0;
        for (Entity* entity : pile.world.getEntitiesOfType(Crystal::IDENTIFIER)) {
            auto* crystal = static_cast<Crystal*>(entity);
            taken += crystal->getBodyBehavior() == Entity::BO_DYNAMIC && crystal->isEnabled() &&
                     crystal->isPerformatable() && crystal->getBody();
        }
        benchmark::DoNotOptimize(taken);
    }
}
BENCHMARK(WalkCrystals)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    quarnbench::RatioPairs pairs;
    for (const char* t : {"1000", "10000", "50000"})
        for (const char* p : {"4", "8", "16"}) {
            const std::string args = std::string("/triangles:") + t + "/pieces:" + p;
            pairs.emplace_back("DestroyCrystal" + args, "ReadAndBuildRock" + args);
        }
    pairs.emplace_back("PerformatorStep/1000", "WalkCrystals/1000");
    return quarnbench::runWithRatios(argc, argv, pairs);
}
