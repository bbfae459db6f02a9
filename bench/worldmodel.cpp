// The world model of a level: one update over many entities, the distance
// activation over piles of dynamic stones, a restore of a backup of level
// pieces, the entry of many entities that share one material, and the
// clearing of a world and of a physics space. The ratios printed at the end compare the world model with
// itself (ten times the entities against the time) and the activation with
// the search over every pair of stones it replaces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/materials/scriptmaterial.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "bench/ratioreporter.h"
#include "quarn/assets/defaultresource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/nullbody.h"
#include "quarn/physics/nullspace.h"
#include "quarn/reflect/reflector.h"
#include "tests/apps/pebblewick/model/allpairsactivation.h"
#include "tests/apps/pebblewick/model/movingbody.h"

namespace {

using quarn::core::RefPtr;
using quarn::math::Vector;
using quarn::pebblewick::Entity;
using quarn::pebblewick::WorldModel;

// A visual that is only a bounding sphere.
class SphereVisual : public quarn::objects::Visual
{
public:
    explicit SphereVisual(float radius) : m_radius(radius) {}
    void updateMesh() override {}
    float boundingSphereRadius() override { return m_radius; }
    Vector boundingSphereCenter() override { return Vector(0, 0, 0); }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new SphereVisual(*this); }

private:
    float m_radius;
};

using quarn::pebblewick::test::MovingBody;

class Stone : public Entity
{
public:
    Stone() : Entity(AB_AUTOMATIC, RB_RESET, BO_DYNAMIC) {}
    quarn::core::Identifier identifier() const override { return quarn::core::Identifier("benchstone"); }
    Entity* clone() const override { return new Stone(*this); }
};

class Player : public Entity
{
public:
    Player() : Entity(AB_NEVER, RB_KEEP, BO_NONE) {}
    quarn::core::Identifier identifier() const override { return quarn::pebblewick::entitytypes::PELLIX; }
    Entity* clone() const override { return new Player(*this); }
    quarn::objects::Node* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Node* camera) { m_camera = camera; }

private:
    quarn::objects::NodeRefPtr m_camera = new quarn::objects::Camera;
};

void registerPlayer()
{
    static const bool done = [] {
        quarn::reflect::Reflector<Player>("quarnbench::Player")
            .base<Entity>()
            .property("camera", &Player::getCamera, &Player::setCamera);
        return true;
    }();
    (void)done;
}

quarn::objects::NodeRefPtr sphereNode(const Vector& at, float radius)
{
    quarn::objects::NodeRefPtr node = new quarn::objects::Node(new SphereVisual(radius));
    node->setTranslation(at);
    return node;
}

// Piles of 20 touching stones (4 x 5), far apart, none near the camera.
std::vector<RefPtr<Stone>> makePiles(int count)
{
    std::vector<RefPtr<Stone>> stones;
    for (int i = 0; i < count; ++i) {
        const int pile = i / 20;
        const int inPile = i % 20;
        const Vector at(float(pile % 50) * 20.0f + float(inPile % 4), 0.5f,
                        float(pile / 50) * 20.0f + float(inPile / 4));
        RefPtr<Stone> stone = new Stone;
        stone->setNode(sphereNode(at, 0.87f).get());
        stone->setBody(new MovingBody);
        stones.push_back(stone);
    }
    return stones;
}

// One world-model update over n entities: triggers, entity updates and the
// activation with a player's camera.
void BM_WorldUpdate(benchmark::State& state)
{
    registerPlayer();
    RefPtr<quarn::physics::NullSpace> space = new quarn::physics::NullSpace;
    WorldModel world(space.get());
    RefPtr<Player> player = new Player;
    player->setBody(new MovingBody);
    world.addEntity(player.get());
    const std::vector<RefPtr<Stone>> stones = makePiles(int(state.range(0)));
    for (const RefPtr<Stone>& stone : stones)
        world.addEntity(stone.get());
    double time = 0.0;
    for (auto _ : state) {
        time += 1.0 / 60.0;
        world.update(time, 1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Activation(benchmark::State& state)
{
    const std::vector<RefPtr<Stone>> stones = makePiles(int(state.range(0)));
    WorldModel::EntityList list;
    for (const RefPtr<Stone>& stone : stones)
        list.push_back(stone.get());
    for (auto _ : state)
        WorldModel::updateActivation(list, Vector(-500, 0, -500), 10.0f);
}
BENCHMARK(BM_Activation)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The anchor: the same groups found by comparing every pair of stones.
using quarn::pebblewick::test::activateByAllPairs;

void BM_ActivationAllPairs(benchmark::State& state)
{
    const std::vector<RefPtr<Stone>> stones = makePiles(int(state.range(0)));
    WorldModel::EntityList list;
    for (const RefPtr<Stone>& stone : stones)
        list.push_back(stone.get());
    for (auto _ : state)
        activateByAllPairs(list, Vector(-500, 0, -500), 10.0f);
}
BENCHMARK(BM_ActivationAllPairs)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A restore of a backup of 1k level pieces: all removed, fresh clones (each
// with a node of its own) added.
void BM_RestoreStaticals(benchmark::State& state)
{
    RefPtr<quarn::physics::NullSpace> space = new quarn::physics::NullSpace;
    WorldModel world(space.get());
    for (int i = 0; i < state.range(0); ++i) {
        RefPtr<quarn::pebblewick::Statical> piece = new quarn::pebblewick::Statical;
        piece->setNode(sphereNode(Vector(float(i), 0, 0), 0.5f).get());
        world.addEntity(piece.get());
    }
    quarn::pebblewick::WorldModelBackupRefPtr backup = world.backup();
    for (auto _ : state)
        world.restore(backup.get());
}
BENCHMARK(BM_RestoreStaticals)->Arg(1000)->Unit(benchmark::kMillisecond);

// A level's pieces entering the world, each putting the one material every
// entity names by default over its own. Arguments: the entity count, the
// material (0: a plain game material, 1: a script material) and the piece's
// own material (0: an imported one, whose textures the game material keeps;
// 1: a game material with nothing below it).
void BM_EnterSharingAMaterial(benchmark::State& state)
{
    quarn::graphics::MaterialRefPtr shared;
    if (state.range(1) == 0)
        shared = new quarn::pebblewick::materials::DefaultMaterial;
    else
        shared = new quarn::pebblewick::materials::ScriptMaterial;
    quarn::assets::DefaultResourceRefPtr resource = new quarn::assets::DefaultResource;
    resource->setData(shared.get(), 0);
    quarn::assets::ResourceManager::instance().registerResource("materials.hatch", resource.get());
    RefPtr<quarn::physics::NullSpace> space = new quarn::physics::NullSpace;
    for (auto _ : state) {
        state.PauseTiming();
        {
            WorldModel world(space.get());
            std::vector<RefPtr<quarn::pebblewick::Statical>> pieces;
            for (int i = 0; i < state.range(0); ++i) {
                RefPtr<quarn::pebblewick::Statical> piece = new quarn::pebblewick::Statical;
                piece->setNode(sphereNode(Vector(float(i), 0, 0), 0.5f).get());
                quarn::graphics::MaterialRefPtr own;
                if (state.range(2) == 0)
                    own = new quarn::graphics::Shader;
                else
                    own = new quarn::pebblewick::materials::DefaultMaterial;
                piece->getNode()->getVisual()->setMaterial(own.get());
                pieces.push_back(piece);
            }
            state.ResumeTiming();
            for (const RefPtr<quarn::pebblewick::Statical>& piece : pieces)
                world.addEntity(piece.get());
            state.PauseTiming();
            world.removeAllEntities();
        }
        state.ResumeTiming();
    }
    quarn::assets::ResourceManager::instance().getProviders().back()->removeResource(resource.get());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnterSharingAMaterial)
    ->Args({1000, 0, 0})
    ->Args({1000, 0, 1})
    ->Args({1000, 1, 0})
    ->Args({1000, 1, 1})
    ->Unit(benchmark::kMillisecond);

// The end of a level: a world of n level pieces cleared, taken last first.
void BM_ClearWorld(benchmark::State& state)
{
    RefPtr<quarn::physics::NullSpace> space = new quarn::physics::NullSpace;
    for (auto _ : state) {
        state.PauseTiming();
        {
            WorldModel world(space.get());
            for (int i = 0; i < state.range(0); ++i) {
                RefPtr<quarn::pebblewick::Statical> piece = new quarn::pebblewick::Statical;
                piece->setNode(sphereNode(Vector(float(i), 0, 0), 0.5f).get());
                world.addEntity(piece.get());
            }
            state.ResumeTiming();
            world.removeAllEntities();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClearWorld)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A space of n bodies cleared, first body first: the plain space's
// removeAllBodies and the Bullet space's destroyWorld (bodies without a
// shape, which the Bullet world never holds).
template <class S> void clearSpace(benchmark::State& state, void (*clear)(S&))
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            RefPtr<S> space = new S;
            std::vector<RefPtr<quarn::physics::Body>> bodies;
            for (int i = 0; i < state.range(0); ++i) {
                bodies.push_back(space->createBody());
                space->addBody(bodies.back().get());
            }
            bodies.clear();
            state.ResumeTiming();
            clear(*space);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ClearSpace(benchmark::State& state)
{
    clearSpace<quarn::physics::NullSpace>(state, [](quarn::physics::NullSpace& space) { space.removeAllBodies(); });
}
BENCHMARK(BM_ClearSpace)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_DestroyBulletWorld(benchmark::State& state)
{
    clearSpace<quarn::bullet::BulletSpace>(state, [](quarn::bullet::BulletSpace& space) { space.destroyWorld(); });
}
BENCHMARK(BM_DestroyBulletWorld)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Goals: 10x the entities in at most 12x the update time; the activation
    // of 1k stones in at most 1 ms and of 5k in at most 5 ms; a restore of
    // 1k pieces in at most 10 ms; clearing a world or a space linear in its
    // size, beside the restore of 1k pieces.
    quarnbench::RatioReporter reporter({{"BM_WorldUpdate/10000", "BM_WorldUpdate/1000"},
                                        {"BM_Activation/5000", "BM_Activation/1000"},
                                        {"BM_Activation/1000", "BM_ActivationAllPairs/1000"},
                                        {"BM_Activation/5000", "BM_ActivationAllPairs/5000"},
                                        {"BM_ClearWorld/10000", "BM_RestoreStaticals/1000"},
                                        {"BM_ClearWorld/20000", "BM_RestoreStaticals/1000"},
                                        {"BM_ClearSpace/40000", "BM_RestoreStaticals/1000"},
                                        {"BM_ClearSpace/80000", "BM_RestoreStaticals/1000"},
                                        {"BM_DestroyBulletWorld/40000", "BM_RestoreStaticals/1000"},
                                        {"BM_DestroyBulletWorld/80000", "BM_RestoreStaticals/1000"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
