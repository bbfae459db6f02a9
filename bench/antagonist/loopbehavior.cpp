// The antagonist's stones, one frame at a time without the physics step: a
// loop of a circling behaviour and a volley behaviour, each taking the same
// 30 free crystals in turn (gathered, circled, followed, wound up, thrown),
// and the stone controllers' forces. The anchor holds the 30 stones
// against gravity with one state each and nothing else, so the ratio shows
// what the behaviours cost on top of the bare force per stone.
#include <benchmark/benchmark.h>

#include <vector>

#include "apps/pebblewick/ghorm/circlebehavior.h"
#include "apps/pebblewick/ghorm/loopbehavior.h"
#include "apps/pebblewick/ghorm/shotgunbehavior.h"
#include "apps/pebblewick/model/stone/stonecontroller.h"
#include "apps/pebblewick/model/stone/zerogravitystate.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace {

using namespace quarn::pebblewick;
using namespace quarn::pebblewick::test;

constexpr int STONES = 30;
constexpr double STEP = 1.0 / 60.0;

class StoneWorld
{
public:
    StoneWorld()
    {
        TestPlayer::registerType();
        kernel::Settings::registryMutable().pushLayer("stonebench");
        m_world = new WorldModel(&m_stage.space());
        m_stage.setWorld(m_world);
        m_owner = new TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_NONE);
        m_owner->setNode(boxNode(Vector(0.0f, 1.0f, 0.0f), 0.5f, "owner").get());
        m_world->addEntity(m_owner.get());
        m_player = new TestPlayer;
        m_player->setNode(boxNode(Vector(20.0f, 1.0f, 0.0f), 0.5f, "player").get());
        m_world->addEntity(m_player.get());
        for (int i = 0; i < STONES; ++i) {
            RefPtr<Crystal> stone = new Crystal;
            stone->setNode(boxNode(Vector(float(i % 6) - 2.5f, 0.5f, float(i / 6) - 2.0f), 0.3f, "stone").get());
            stone->setMass(20.0f);
            stone->setPerformatable(false);
            m_world->addEntity(stone.get());
            m_stones.push_back(stone);
        }
        m_stage.root().update(0.0, STEP);
    }
    ~StoneWorld()
    {
        m_stones.clear();
        delete m_world;
        m_stage.setWorld(nullptr);
        kernel::Settings::registryMutable().popLayer("stonebench");
    }

    Entity& owner() { return *m_owner; }

    // The behaviour's step and the stones' controllers: what a world update
    // runs for them, without the entities' other work.
    [[gnu::noinline]] void frame(actor::Behavior* behavior)
    {
        m_time += STEP;
        if (behavior)
            behavior->update(m_time, STEP);
        for (const RefPtr<Crystal>& stone : m_stones)
            stone->quarn::core::Controllable::update(m_time, STEP);
    }

    std::vector<RefPtr<Crystal>>& stones() { return m_stones; }

private:
    TestStage m_stage;
    TestStageControl m_control{&m_stage};
    WorldModel* m_world = nullptr;
    RefPtr<TestEntity> m_owner;
    RefPtr<TestPlayer> m_player;
    std::vector<RefPtr<Crystal>> m_stones;
    double m_time = 0.0;
};

void BM_LoopBehaviorThirtyStones(benchmark::State& state)
{
    StoneWorld world;
    const std::int32_t owner = std::int32_t(world.owner().getId());
    RefPtr<ghorm::LoopBehavior> loop = new ghorm::LoopBehavior(nullptr);
    loop->setOwnerId(owner);
    RefPtr<ghorm::CircleBehavior> circle = new ghorm::CircleBehavior(-1, STONES);
    circle->setIterations(1);
    circle->getFollowState()->setFollowEntity(&world.owner());
    circle->getFollowState()->setDuration(0.5);
    circle->getCircleState()->setFollowEntity(&world.owner());
    circle->getCircleState()->setDuration(2.0);
    RefPtr<ghorm::ShotgunBehavior> volley = new ghorm::ShotgunBehavior(-1, STONES);
    volley->setIterations(1);
    volley->getFollowState()->setFollowEntity(&world.owner());
    volley->getFollowState()->setDuration(1.0);
    loop->addBehavior(circle.get());
    loop->addBehavior(volley.get());
    for (auto _ : state)
        world.frame(loop.get());
    // How many stones the loop held on average, over one more pass.
    double held = 0.0;
    constexpr int PASS = 300;
    for (int i = 0; i < PASS; ++i) {
        world.frame(loop.get());
        held += loop->getCurrent() ? double(loop->getCurrent()->getStoneControllers().size()) : 0.0;
    }
    state.counters["stones_held"] = held / PASS;
    loop->releaseStones();
}
BENCHMARK(BM_LoopBehaviorThirtyStones)->Unit(benchmark::kMicrosecond);

void BM_ZeroGravityThirtyStonesAnchor(benchmark::State& state)
{
    StoneWorld world;
    std::vector<RefPtr<stone::StoneController>> controllers;
    for (const RefPtr<Crystal>& stone : world.stones()) {
        RefPtr<stone::StoneController> controller = new stone::StoneController;
        controller->addStoneState(new stone::ZeroGravityState);
        controller->setControllable(stone.get());
        controllers.push_back(controller);
    }
    for (auto _ : state)
        world.frame(nullptr);
    for (const auto& controller : controllers)
        controller->setControllable(nullptr);
}
BENCHMARK(BM_ZeroGravityThirtyStonesAnchor)->Unit(benchmark::kMicrosecond);

} // namespace
