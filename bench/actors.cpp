// Actors on a Bullet floor, one frame at a time: the physics step, the
// world's update (each actor's housekeeping, ground ray and effects) and
// the scene's controllers (character step, animation). Each actor has a
// generated model of 30 bones and 20 animations, one of them looping.
// Reported per actor: in the camera's view and out of it (no skinning).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/objects/mesh.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace {

using namespace quarn::pebblewick;
using namespace quarn::pebblewick::test;

class BenchActor : public Actor
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"benchactor"};
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new BenchActor(*this); }
    // As the game's creatures do: the model is skinned only in view.
    void update(double time, double dt) override
    {
        // Comes before the base update, so that whatever it does this frame goes by the current
        // visibility.
        updateMeshVisibility();
        Actor::update(time, dt);
    }
};

CharacterDescription description()
{
    CharacterDescription d;
    // Each bone names the one before it as its parent, which makes a single chain: bone0 gets -1
    // and bone29 gets 28.
    for (int i = 0; i < 30; ++i)
        d.bones.push_back({"bone" + std::to_string(i), i - 1, Vector(0.0f, i == 0 ? 0.0f : 0.05f, 0.0f)});
    d.meshes = {"body"};
    // The names run from anim0 to anim19; ActorWorld starts "anim0" by name, so the two have to
    // agree.
    for (int i = 0; i < 20; ++i)
        d.animations.push_back("anim" + std::to_string(i));
    return d;
}

// A complete scene for one benchmark run: the constructor builds the floor and the actors and lets
// them run in, frame advances everything by one step, and the destructor takes the actors, the
// world and the settings layer away again.
class ActorWorld
{
public:
    ActorWorld(int count, bool visible)
    {
        TestPlayer::registerType();
        // The destructor pops this layer by the same name, so the two strings must match.
        kernel::Settings::registryMutable().pushLayer("actorbench");
        m_world = new WorldModel(&m_stage.space());
        m_stage.setWorld(m_world);
        // The camera looks along negative z, which is why the sign of an actor's z decides whether
        // it is in view.
        m_stage.camera().setTranslationXYZ(0.0f, 1.0f, 0.0f);
        m_stage.camera().lookAt(Vector(0.0f, 1.0f, -10.0f), Vector(0.0f, 1.0f, 0.0f));

        m_floor = new TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
        quarn::objects::NodeRefPtr floor = new quarn::objects::Node(quarn::bullet::test::floorMesh(200.0f, 4).get());
        m_floor->setNode(floor.get());
        m_world->addEntity(m_floor.get());

        const CharacterDescription d = description();
        for (int i = 0; i < count; ++i) {
            quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
            RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
            mesh->setVertexBuffer(quarn::bullet::test::boxMesh(0.25f, 0.65f, 0.25f)->getVertexBuffer());
            mesh->addController(cal3d.get());
            // One key names the resource and the actor and is what loadScene asks for, so the
            // resource has to be registered before that call. The index keeps the keys of one
            // world apart.
            const std::string key = "models.bench" + std::to_string(i);
            quarn::objects::NodeRefPtr model = new quarn::objects::Node(mesh.get());
            RefPtr<NodeResource> resource = new NodeResource(model.get());
            quarn::assets::ResourceManager::instance().registerResource(key, resource.get());
            RefPtr<BenchActor> actor = new BenchActor;
            actor->setName(key);
            // A grid 2 m apart, in front of the camera or behind it.
            const float x = float(i % 10) * 2.0f - 9.0f;
            // Rows of ten, starting 10 m away: actor 23 stands in column 3 of row 2, at x = -3 and
            // z = -14 in view or 14 out of view.
            const float z = (10.0f + float(i / 10) * 2.0f) * (visible ? -1.0f : 1.0f);
            actor->setResetPosition(Vector(x, 0.66f, z));
            actor->loadScene(key);
            m_world->addEntity(actor.get());
            actor->createCharacterController(&m_stage.space(), 0.5f, 1.3f);
            actor->findCal3DAnimationController();
            // When the controller is of another type the cast gives null and no animation is
            // started.
            if (auto* animation = dynamic_cast<ActorAnimationController*>(actor->getAnimationController()))
                animation->playAnimation("anim0", true);
            actor->getCharacterController()->setDriving(true);
            m_actors.push_back(actor);
        }
        // Half a second of simulated time passes here, before the benchmark loop starts, so the
        // first frames after set-up are not timed.
        for (int i = 0; i < 30; ++i)
            frame();
    }
    ~ActorWorld()
    {
        // The actors leave while the world still exists; the references held here go next, and
        // only then the world itself.
        for (auto& actor : m_actors)
            m_world->removeEntity(actor.get());
        m_actors.clear();
        delete m_world;
        m_stage.setWorld(nullptr);
        kernel::Settings::registryMutable().popLayer("actorbench");
    }

    // Out of line, so that a profiler can count a frame's instructions.
    [[gnu::noinline]] void frame()
    {
        constexpr double STEP = 1.0 / 60.0;
        // The clock moves first, so physics, world and scene all see the same new time. Physics
        // runs ahead of the other two, which therefore work from this frame's simulation.
        m_stage.time() += STEP;
        m_stage.space().simulate(m_stage.time(), STEP);
        m_world->update(m_stage.time(), STEP);
        m_stage.root().update(m_stage.time(), STEP);
    }

private:
    // Declared ahead of m_control, which takes its address, and so also destroyed after it.
    TestStage m_stage;
    TestStageControl m_control{&m_stage};
    WorldModel* m_world = nullptr;
    RefPtr<TestEntity> m_floor;
    std::vector<RefPtr<BenchActor>> m_actors;
};

// The world is built before the loop and destroyed after it, so the loop times nothing but frames.
void run(benchmark::State& state, bool visible)
{
    const int count = int(state.range(0));
    ActorWorld world(count, visible);
    for (auto _ : state)
        world.frame();
    // The rate counts actors over all iterations, and inverting it gives time per actor: a frame
    // of 10 actors that takes 50 microseconds is reported as 5.
    state.counters["per_actor"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ActorsInView(benchmark::State& state) { run(state, true); }
void BM_ActorsOutOfView(benchmark::State& state) { run(state, false); }

// Both benchmarks use the same counts, so their results compare directly; the cost of being in
// view is the difference. A count of 100 fills ten rows of the grid.
BENCHMARK(BM_ActorsInView)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActorsOutOfView)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
