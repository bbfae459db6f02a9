// Walking characters on a 10,000-triangle floor: one internal step of the
// space with 10, 50 and 200 character controllers, against the same world on
// Bullet alone issuing each step the queries a character makes (a sphere for
// the ground, four capsules for the slide, the average push-out and putting
// its capsule back with zero velocities). Divide by the count for the cost
// of one character in one sub-step.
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
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/charactercontroller.h"

using quarn::bench::BufferDisplay;
using quarn::bench::TriangleMeshVisual;

namespace {

using quarn::core::RefPtr;
using quarn::math::Vector;

constexpr double STEP = 0.01;
constexpr int FLOOR_CELLS = 71; // 10,082 triangles
constexpr float FLOOR_HALF = 40.0f;
// The controller's default capsule, measured as it measures it: half its
// width, and its height less its width. 1.8f - 0.6f is one float step below
// 1.2f; a capsule built 1.2f long would come to rest a step higher, off the
// floor's bounding test, and skip the triangle tests the engine makes.
constexpr float HEIGHT = 1.8f;
constexpr float WIDTH = 0.6f;
constexpr float RADIUS = WIDTH * 0.5f;
constexpr float CYLINDER = HEIGHT - WIDTH;
constexpr float SPEED = 1.5f;

bool smoke() { return std::getenv("QUARN_BENCH_SMOKE") != nullptr; }

RefPtr<TriangleMeshVisual> floorVisual()
{
    RefPtr<TriangleMeshVisual> floor = new TriangleMeshVisual;
    std::vector<float>& positions = floor->positions;
    std::vector<std::uint32_t>& indices = floor->indices;
        const float step = 2.0f * FLOOR_HALF / float(FLOOR_CELLS);
        for (int z = 0; z <= FLOOR_CELLS; ++z)
            for (int x = 0; x <= FLOOR_CELLS; ++x)
                positions.insert(positions.end(), {-FLOOR_HALF + step * float(x), 0.0f, -FLOOR_HALF + step * float(z)});
        const auto at = [](int x, int z) { return std::uint32_t(z * (FLOOR_CELLS + 1) + x); };
        for (int z = 0; z < FLOOR_CELLS; ++z)
            for (int x = 0; x < FLOOR_CELLS; ++x)
                indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1),
                                               at(x + 1, z + 1)});
    return floor;
}

// Characters stand on a grid 2 apart, their feet 5 mm into the floor.
btVector3 standingAt(int i, int count)
{
    const int side = int(std::ceil(std::sqrt(double(count))));
    return btVector3(float(i % side - side / 2) * 2.0f, RADIUS + CYLINDER * 0.5f - 0.005f,
                     float(i / side - side / 2) * 2.0f);
}

struct EngineWorld
{
    RefPtr<quarn::bullet::BulletSpace> space = new quarn::bullet::BulletSpace;
    std::vector<RefPtr<quarn::objects::Node>> nodes;
    double time = 0.0;

    explicit EngineWorld(int characters)
    {
        RefPtr<TriangleMeshVisual> floor = floorVisual();
        floor->updateMeshIfDirty();
        RefPtr<quarn::physics::Body> ground = space->createBody();
        ground->createMeshShape(floor.get());
        ground->build();
        space->addBody(ground.get());
        for (int i = 0; i < characters; ++i) {
            RefPtr<quarn::physics::CharacterController> character = new quarn::physics::CharacterController;
            character->setSpace(space.get());
            character->setRun(SPEED);
            const btVector3 at = standingAt(i, characters);
            RefPtr<quarn::objects::Node> node = new quarn::objects::Node;
            node->setTranslationXYZ(at.x(), at.y(), at.z());
            node->addController(character.get());
            nodes.push_back(node);
        }
    }
};

// Contacts of one probe shape, skipping the character's own capsule.
struct ProbeContacts : btCollisionWorld::ContactResultCallback
{
    const btCollisionObject* probe = nullptr;
    const btCollisionObject* self = nullptr;
    btVector3 push{0.0f, 0.0f, 0.0f};
    int count = 0;
    float deepest = 1.0f;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self && object->checkCollideWith(probe);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        const float distance = point.getDistance();
        if (distance < 0.0f) {
            const btVector3 normal = wrap0->getCollisionObject() == probe ? point.m_normalWorldOnB
                                                                         : -point.m_normalWorldOnB;
            push -= normal * distance;
            ++count;
            deepest = std::min(deepest, distance);
        }
        return 0;
    }
};

struct PlainWorld : quarn::bench::PlainBulletWorld
{
    btCapsuleShape capsule{RADIUS, CYLINDER};
    btSphereShape sphere{RADIUS};
    std::vector<btVector3> positions;

    explicit PlainWorld(int characters) : PlainBulletWorld(*floorVisual())
    {
        for (int i = 0; i < characters; ++i) {
            positions.push_back(standingAt(i, characters));
            // Bullet's default friction, as the engine's bodies have.
            addBody(100.0f, capsule, positions.back(), 0.5f);
        }
        world.setInternalTickCallback(&PlainWorld::tick, this, false);
    }

    ~PlainWorld() { removeBodies(); }

    ProbeContacts probe(btCollisionShape& shape, const btVector3& at, const btCollisionObject* self)
    {
        btCollisionObject object;
        object.setCollisionShape(&shape);
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        ProbeContacts contacts;
        contacts.probe = &object;
        contacts.self = self;
        world.contactTest(&object, contacts);
        return contacts;
    }

    // What a grounded walker does in one sub-step.
    static void tick(btDynamicsWorld* dynamics, float)
    {
        auto* w = static_cast<PlainWorld*>(dynamics->getWorldUserInfo());
        const float step = 0.01f;
        for (std::size_t i = 0; i < w->bodies.size(); ++i) {
            btRigidBody* self = w->bodies[i].get();
            btVector3 p = w->positions[i];
            const btVector3 feet = p - btVector3(0.0f, CYLINDER * 0.5f + 9.81f * step * step, 0.0f);
            benchmark::DoNotOptimize(w->probe(w->sphere, feet, self).deepest);
            const btVector3 increment = btVector3(SPEED, 0.0f, 0.0f) * (step * 0.25f);
            for (int k = 0; k < 4; ++k) {
                p += increment;
                const ProbeContacts contacts = w->probe(w->capsule, p, self);
                if (contacts.count > 0)
                    p += contacts.push / float(contacts.count);
            }
            w->positions[i] = p;
            self->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
            self->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            self->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            // A driven capsule stays awake, as the engine's does.
            self->activate();
        }
    }
};

int steps() { return smoke() ? 2 : 400; }

void BM_CharacterSpace(benchmark::State& state)
{
    EngineWorld w(int(state.range(0)));
    for (auto _ : state)
        w.space->simulate(w.time += STEP, STEP);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Where the first walker ended, to show both sides walked alike.
    auto* first = static_cast<quarn::physics::CharacterController*>(w.nodes[0]->getControllers()[0]);
    state.counters["x"] = first->getPosition().x;
    state.counters["y"] = first->getPosition().y;
}

void BM_CharacterBullet(benchmark::State& state)
{
    PlainWorld w(int(state.range(0)));
    for (auto _ : state)
        w.world.stepSimulation(float(STEP), 1000, 0.01f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["x"] = w.positions[0].x();
    state.counters["y"] = w.positions[0].y();
}

} // namespace

int main(int argc, char** argv)
{
    quarn::graphics::Display::setInstance(new BufferDisplay);
    for (int characters : {10, 50, 200}) {
        benchmark::RegisterBenchmark("BM_CharacterSpace", BM_CharacterSpace)
            ->Arg(characters)->Iterations(steps())->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_CharacterBullet", BM_CharacterBullet)
            ->Arg(characters)->Iterations(steps())->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    quarnbench::RatioReporter reporter(
        {{"BM_CharacterSpace/10/iterations:400", "BM_CharacterBullet/10/iterations:400"},
         {"BM_CharacterSpace/50/iterations:400", "BM_CharacterBullet/50/iterations:400"},
         {"BM_CharacterSpace/200/iterations:400", "BM_CharacterBullet/200/iterations:400"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    quarn::graphics::Display::destroyDisplay();
    return 0;
}
