// Creatures on a navigation mesh of about 1,000 polygons (a 32 x 32 grid
// of unit quads), one frame at a time: the physics step, the world's update
// (each creature's two sight ray testers, its walking state following its
// route, the holes' passes) and the scene's controllers. The creatures walk
// from hole to hole for ever: they route to a hole, jump in, come out of
// another and route on. Reported: a frame of 20 creatures (goal 1 ms), and
// one findNearestHole among 10 holes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/dottie/dottiestates.h"
#include "apps/pebblewick/model/dottiehole.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/navigation.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/navigation/polymeshconversion.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace {

using namespace quarn::pebblewick;
using namespace quarn::pebblewick::test;

// Sets up a small complete level in CreatureWorld and times it once it has settled. The
// constructor feeds gridMesh's polygons to the navigation entity, registers one generated
// character model, then places holes and creatures, which find that model by name. frame() carries
// one clock through the whole level and serves both the warm-up and the measured loop. Nothing is
// reset between iterations, so a frame starts where the last one left the creatures.
constexpr int GRID = 32;
constexpr int NVP = 6;

// A grid of unit quads in Recast's layout (corners clockwise from above,
// edge j from corner j to corner j + 1, neighbours beside the corners).
RefPtr<quarn::navigation::NavMesh> gridMesh()
{
    std::vector<std::uint16_t> verts;
    std::vector<std::uint16_t> polys;
    for (int z = 0; z <= GRID; ++z)
        for (int x = 0; x <= GRID; ++x)
            verts.insert(verts.end(), {std::uint16_t(x), 0, std::uint16_t(z)});
    // Rows of corners are one longer than rows of cells: corner(1, 2) is 2 * 33 + 1 = 67. The last
    // index is 1088, well within 16 bits.
    const auto corner = [](int x, int z) { return std::uint16_t(z * (GRID + 1) + x); };
    // The range check has to come before the arithmetic. Without it cell(-1, 1) would give 31, the
    // last cell of the row before, and link two polygons that do not touch.
    const auto cell = [](int x, int z) -> std::uint16_t {
        if (x < 0 || z < 0 || x >= GRID || z >= GRID)
            return 0xFFFF;
        return std::uint16_t(z * GRID + x);
    };
    for (int z = 0; z < GRID; ++z)
        for (int x = 0; x < GRID; ++x) {
            // Twelve slots a polygon: six corners, then six neighbours. A quad fills four of each
            // and pads the rest with 0xFFFF, which also marks an outer edge. Edge 0 runs from (x,
            // z) to (x, z + 1), so its neighbour is the cell at x - 1. Reordering the corners
            // means reordering the neighbours too.
            const std::uint16_t slots[2 * NVP] = {corner(x, z),     corner(x, z + 1), corner(x + 1, z + 1),
                                                  corner(x + 1, z), 0xFFFF,           0xFFFF,
                                                  cell(x - 1, z),   cell(x, z + 1),   cell(x + 1, z),
                                                  cell(x, z - 1),   0xFFFF,           0xFFFF};
            polys.insert(polys.end(), slots, slots + 2 * NVP);
        }
    // The view only points into the two vectors, so they must stay alive and must not grow until
    // the conversion has returned.
    quarn::navigation::PolyMeshView view;
    view.verts = verts.data();
    view.vertexCount = std::int32_t(verts.size() / 3);
    view.polys = polys.data();
    view.polygonCount = GRID * GRID;
    view.nvp = NVP;
    // With both cell sizes at 1 the integer corners are already world units, which is why the
    // navigation box below spans 0 to GRID.
    view.cs = 1.0f;
    view.ch = 1.0f;
    RefPtr<quarn::navigation::NavMesh> mesh = new quarn::navigation::NavMesh;
    quarn::navigation::convertPolyMesh(*mesh, view);
    return mesh;
}

CharacterDescription dottieCharacter()
{
    CharacterDescription d;
    // The second field is the parent's index: -1 for the root, 0 to hang the head from it.
    d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)}, {"head", 0, Vector(0.0f, 1.0f, 0.0f)}};
    d.meshes = {"mdottiebody", "mdottieeyel", "mdottieeyer", "mdottiemouth"};
    d.animations = {"dottiewalk",  "dottieidle",  "dottiestar",   "dottiecovered",
                    "dottiethrow", "dottiecover", "dottieshowup", "dottiejump"};
    return d;
}

// Every state in its place, as the creature's entity script makes them.
void fillStates(Dottie& creature)
{
    using namespace quarn::pebblewick::dottie;
    // Each state keeps to the one creature it is given here. The set must be filled before the
    // constructor switches the creature to STATE_WALK.
    creature.createState(Dottie::STATE_IDLE, new DottieIdleState(&creature));
    creature.createState(Dottie::STATE_COVER, new DottieCoverState(&creature));
    creature.createState(Dottie::STATE_THROW, new DottieThrowState(&creature));
    creature.createState(Dottie::STATE_WATCH, new DottieWatchState(&creature));
    creature.createState(Dottie::STATE_DISABLED, new DottieDisabledState(&creature));
    creature.createState(Dottie::STATE_WALK, new DottieWalkState(&creature));
    creature.createState(Dottie::STATE_FLEE, new DottieFleeState(&creature));
    creature.createState(Dottie::STATE_APPEAR, new DottieAppearState(&creature));
    creature.createState(Dottie::STATE_JUMPINHOLE, new DottieJumpInHoleState(&creature));
    creature.createState(Dottie::STATE_JUMPDEAD, new DottieJumpDeadState(&creature));
    creature.createState(Dottie::STATE_WALKWAYPOINT, new DottieWalkWaypointState(&creature));
    creature.createState(Dottie::STATE_CUTSCENE, new DottieCutsceneState(&creature));
}

// Owns the level for one benchmark run: stage, world, entities and the settings layer. What the
// constructor installs globally under a layer name, the destructor takes away again.
class CreatureWorld
{
public:
    CreatureWorld(int creatures, int holes)
    {
        TestPlayer::registerType();
        // Both random sources get fixed seeds before anything is created, so that runs start from
        // the same sequences.
        seedGameGenerators(7);
        std::srand(7);
        // The destructor pops this layer by the same name; the two strings must stay equal.
        kernel::Settings::registryMutable().pushLayer("creaturebench");
        kernel::Settings::registryMutable().setValue("camera.clip", "1000");
        m_world = new WorldModel(&m_stage.space());
        m_stage.setWorld(m_world);

        auto& resources = quarn::assets::ResourceManager::instance();
        const CharacterDescription d = dottieCharacter();
        quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
        RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        // One empty submesh for each mesh name of the description, four here, so the counts follow
        // the description if it changes.
        for (std::size_t i = 0; i < d.meshes.size(); ++i)
            mesh->addSubMesh(RefPtr<quarn::objects::SubMesh>(new quarn::objects::SubMesh).get());
        mesh->addController(cal3d.get());
        m_model = new quarn::objects::Node(mesh.get());
        RefPtr<NodeResource> resource = new NodeResource(m_model.get());
        // Must be registered before the creatures are made, since they ask for the model by this
        // name.
        resources.registerResource("models.benchdottie", resource.get());

        m_floor = new TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
        m_floor->setNode(quarn::objects::NodeRefPtr(
                             new quarn::objects::Node(quarn::bullet::test::floorMesh(100.0f, 4).get()))
                             .get());
        m_world->addEntity(m_floor.get());
        m_navigation = new Navigation;
        m_navigation->setAabox(quarn::math::AxisAlignedBox(0.0f, -3.0f, 0.0f, float(GRID), 3.0f, float(GRID)));
        m_navigation->setNavMesh(gridMesh().get());
        m_world->addEntity(m_navigation.get());

        // The player far away: the creatures walk, never flee or throw.
        m_player = new TestPlayer;
        m_player->setNode(boxNode(Vector(500.0f, 1.0f, 500.0f), 0.25f, "pellix").get());
        m_world->addEntity(m_player.get());

        for (int i = 0; i < holes; ++i) {
            RefPtr<DottieHole> hole = new DottieHole;
            hole->setAabox(quarn::math::AxisAlignedBox(-0.6f, -2.0f, -0.6f, 0.6f, 2.0f, 0.6f));
            // Four holes to a row, 9 apart: hole 5 has column 1 and row 1 and lands at (11.5,
            // 11.5). Sixteen holes fit, the last at (29.5, 29.5); a seventeenth would lie at z =
            // 38.5, off the mesh.
            const float x = 2.5f + float(i % 4) * 9.0f, z = 2.5f + float(i / 4) * 9.0f;
            hole->setPosition(Vector(x, 0.0f, z, 1.0f));
            m_world->addEntity(hole.get());
            m_holes.push_back(hole);
        }
        for (int i = 0; i < creatures; ++i) {
            RefPtr<Dottie> creature = new Dottie;
            creature->setName("dottie" + std::to_string(i));
            creature->setResource("models.benchdottie");
            creature->setRange(5.0f);
            // Five creatures to a row, 4 apart: creature 19 starts at (22.5, 18.5). Row 6 is the
            // last on the mesh, so at most 35 creatures start on it.
            creature->setResetPosition(Vector(6.5f + float(i % 5) * 4.0f, 1.0f, 6.5f + float(i / 5) * 4.0f));
            m_world->addEntity(creature.get());
            fillStates(*creature);
            creature->switchStateByFlag(Dottie::STATE_WALK);
            m_creatures.push_back(creature);
        }
        // One simulated second before any measuring, so the first steps after creation stay out of
        // the figures.
        for (int i = 0; i < 60; ++i)
            frame();
    }
    ~CreatureWorld()
    {
        // Entities leave the world before it is deleted. The floor, navigation and player
        // references are members and are released only after this body, when the world is already
        // gone.
        m_world->removeAllEntities();
        m_creatures.clear();
        m_holes.clear();
        delete m_world;
        m_stage.setWorld(nullptr);
        kernel::Settings::registryMutable().popLayer("creaturebench");
    }

    [[gnu::noinline]] void frame()
    {
        constexpr double STEP = 1.0 / 60.0;
        // The clock moves first, so physics, world and controllers all see the same new time. The
        // step is fixed and does not depend on how long a frame really takes.
        m_stage.time() += STEP;
        m_stage.space().simulate(m_stage.time(), STEP);
        m_world->update(m_stage.time(), STEP);
        m_stage.root().update(m_stage.time(), STEP);
    }

    Dottie& creature(std::size_t i) { return *m_creatures[i]; }
    // How many creatures walk a route of two waypoints or more just now.
    int walking() const
    {
        int count = 0;
        // A creature in another state, such as jumping into a hole, fails the cast and is not
        // counted; nor is a walking one whose route is still empty.
        for (const auto& creature : m_creatures)
            if (auto* walk = dynamic_cast<quarn::pebblewick::dottie::DottieWalkState*>(creature->getCurrentState()))
                count += walk->getRoute().waypoints.empty() ? 0 : 1;
        return count;
    }

private:
    TestStage m_stage;
    // Declared after the stage it points to, so it is built later and destroyed earlier.
    TestStageControl m_control{&m_stage};
    // A plain pointer that this class owns: made in the constructor, deleted in the destructor.
    WorldModel* m_world = nullptr;
    quarn::objects::NodeRefPtr m_model;
    RefPtr<TestEntity> m_floor;
    RefPtr<Navigation> m_navigation;
    RefPtr<TestPlayer> m_player;
    std::vector<RefPtr<DottieHole>> m_holes;
    std::vector<RefPtr<Dottie>> m_creatures;
};

void BM_CreaturesFrame(benchmark::State& state)
{
    // The argument is the number of creatures; the holes stay at ten. Building and warming up
    // happen outside the timed loop.
    CreatureWorld world(int(state.range(0)), 10);
    int walking = 0;
    for (auto _ : state) {
        world.frame();
        walking += world.walking();
    }
    // The mean per frame: 1,500 walkers summed over 100 frames give 15. A figure near zero would
    // mean the frame time says little about route following.
    state.counters["walking"] = double(walking) / double(state.iterations());
    state.counters["polygons"] = double(GRID * GRID);
}

void BM_FindNearestHole(benchmark::State& state)
{
    CreatureWorld world(1, int(state.range(0)));
    Dottie& creature = world.creature(0);
    DottieHole* found = nullptr;
    for (auto _ : state) {
        // No frame runs in this loop, so the creature stays put and each search answers the same
        // question.
        found = creature.findNearestHole();
        benchmark::DoNotOptimize(found);
    }
    // Shows whether the last search returned a hole, so a fast but empty search can be told apart.
    state.counters["found"] = found ? 1.0 : 0.0;
}

// Here the argument counts creatures, in the next line holes. In microseconds the 1 ms goal reads
// as 1000.
BENCHMARK(BM_CreaturesFrame)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindNearestHole)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
