// One frame of the rope state.
//
// The player stands on a level of 100k triangles, roped to a crystal 32 m
// away (a rope of 15 segments), and walks away from it and back, a second
// each way, so that the rope is stretched half of the time and pulls the
// crystal. Per frame, BM_RopeFrame runs the rope's parts: the state's
// update (ledge probes, the stretch test, the speeds, fall and stone
// checks, the hanging-down test), the fill of the rope's tube and the
// pull; the anchor BM_RopeLevelStep is the rest of such a frame: the
// physics step and the world's and scene's updates. Goal: the rope's parts
// within 0.1 ms per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "apps/pebblewick/model/rope.h"
#include "apps/pebblewick/model/ropevisual.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/ropestate.h"
#include "bench/ratioreporter.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace {

using namespace quarn::pebblewick;
using namespace quarn::pebblewick::test;
using quarn::pebblewick::pellix::Pellix;
using quarn::pebblewick::pellix::ropestate::RopeState;

constexpr double STEP = 1.0 / 60.0;
constexpr float ANCHOR_DISTANCE = 32.0f;

class RopedWorld
{
public:
    RopedWorld()
    {
        TestPlayer::registerType();
        quarn::input::InputManager::setInstance(new quarn::input::GenericInputManager);
        settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
        registry.pushLayer("ropestatebench");
        for (const auto& [key, value] : tuning())
            registry.setValue(key, value);

        m_world = new WorldModel(&m_stage.space());
        m_stage.setWorld(m_world);
        // 224 x 224 cells of two triangles: 100352 triangles.
        m_level = new Statical;
        m_level->setNode(quarn::objects::NodeRefPtr(
                             new quarn::objects::Node(quarn::bullet::test::floorMesh(120.0f, 224).get()))
                             .get());
        m_level->setBodyBehavior(Entity::BO_STATIC);
        m_world->addEntity(m_level.get());

        m_anchor = new Crystal;
        m_anchor->setNode(boxNode(Vector(0.0f, 1.0f, ANCHOR_DISTANCE), 1.0f, "anchor").get());
        m_anchor->setBodyBehavior(Entity::BO_DYNAMIC);
        m_anchor->setMass(2000.0f);
        m_world->addEntity(m_anchor.get());

        quarn::objects::NodeRefPtr model = new quarn::objects::Node;
        model->addChild(boxNode(Vector(0.0f, 0.65f, 0.0f), 0.65f, "body").get());
        m_model = new NodeResource(model.get());
        quarn::assets::ResourceManager::instance().registerResource("pellix", m_model.get());
        m_player = new Pellix;
        m_player->setResetPosition(Vector(0.0f, 0.66f, 0.0f));
        m_world->addEntity(m_player.get());
        m_player->getPlayerProgress()->setItem(pellix::Items::TOOL, true);
        for (int i = 0; i < 30; ++i)
            step();

        // The camera behind the player looks at the crystal; the claw goes out.
        m_player->getCamera()->removeController(m_player->getCameraController());
        m_player->getCamera()->setTranslation(Vector(0.0f, 1.5f, -3.0f));
        m_player->getCamera()->lookAt(Vector(0.0f, 1.2f, ANCHOR_DISTANCE), Vector(0.0f, 1.0f, 0.0f));
        m_player->switchToState(Pellix::STATE_ROPE);
        m_rope = static_cast<RopeState*>(m_player->getState(Pellix::STATE_ROPE));
        m_rope->fireClaw();
        // The pull runs here, once per frame, not with the character.
        m_player->getPellixCharacterController()->removeController(m_rope->getRopeController());
        if (Rope* rope = m_rope->getRope())
            rope->getVisual()->updateMeshIfDirty();
    }

    ~RopedWorld()
    {
        m_player->clearStates();
        m_rope = nullptr;
        m_anchor = nullptr;
        delete m_world;
        m_stage.setWorld(nullptr);
        m_player = nullptr;
        kernel::Settings::registryMutable().popLayer("ropestatebench");
        quarn::input::InputManager::destroyInputManager();
    }

    bool roped() const { return m_rope && m_rope->getRope() && m_player->stateIs(Pellix::STATE_ROPE); }
    int segments() const { return m_rope->getRope()->getSegments(); }

    // Away from the crystal for a second, back for a second.
    void steer()
    {
        if (!m_rope)
            return;
        m_rope->getInputStrategy()->forwardKey((m_frame / 60) % 2 ? 1.0f : -1.0f);
        ++m_frame;
    }

    // The physics step and the world's and scene's updates.
    void step()
    {
        steer();
        m_stage.time() += STEP;
        m_stage.space().simulate(m_stage.time(), STEP);
        m_world->update(m_stage.time(), STEP);
        m_stage.root().update(m_stage.time(), STEP);
    }

    // What the rope adds to the frame.
    void rope()
    {
        m_rope->update(m_stage.time(), STEP);
        if (Rope* rope = m_rope->getRope())
            rope->getVisual()->updateVertices();
        if (pellix::ropestate::RopeController* pull = m_rope->getRopeController()) {
            m_pulls += pull->getStrength() > 0.0f ? 1 : 0;
            pull->evaluate(m_stage.time(), STEP);
        }
    }

    std::size_t pulls() const { return m_pulls; }

private:
    static std::vector<std::pair<std::string, std::string>> tuning()
    {
        return {{"camera.clip", "1000"},          {"pellix.direction", "0,0,1"},
                {"pellix.minimumSlope", "0.7"},   {"pellix.maximumSlope", "1.4"},
                {"pellix.maximumSlideVelocity", "10"}, {"pellix.maximumVerticalVelocity", "50"},
                {"pellix.gravity", "-20"},        {"pellix.jumpImpulse", "6"},
                {"pellix.stepSpeed", "1.5"},      {"pellix.walkSpeed", "3"},
                {"pellix.runSpeed", "6"},         {"pellix.stepOffset", "0.2"},
                {"pellix.walkOffset", "0.4"},     {"pellix.runOffset", "0.8"},
                {"pellix.stepDuration", "0.1"},   {"pellix.walkDuration", "0.2"},
                {"pellix.runDuration", "0.3"},    {"pellix.walkEase", "0.1"},
                {"pellix.slideAfter", "0.05"},    {"pellix.maximumFallSpeed", "40"},
                {"pellix.laser.range", "60"},     {"pellix.jumpTriggerThreshold", "0.2"},
                {"pellix.maximumHangDuration", "1"}, {"pellix.rope.forcePerMass", "20"},
                {"pellix.rope.pitch", "2"},       {"pellix.rope.offset", "0.25"},
                {"pellix.rope.angularFactor", "0.5"}, {"pellix.rope.maxMass", "400"}};
    }

    TestStage m_stage;
    TestStageControl m_control{&m_stage};
    WorldModel* m_world = nullptr;
    RefPtr<Statical> m_level;
    RefPtr<Crystal> m_anchor;
    RefPtr<NodeResource> m_model;
    RefPtr<Pellix> m_player;
    RopeState* m_rope = nullptr;
    int m_frame = 0;
    std::size_t m_pulls = 0;
};

void BM_RopeFrame(benchmark::State& state)
{
    RopedWorld world;
    if (!world.roped()) {
        state.SkipWithError("the claw did not catch the crystal");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        world.step();
        state.ResumeTiming();
        world.rope();
    }
    state.counters["segments"] = world.segments();
    state.counters["pulling"] = double(world.pulls()) / double(state.iterations());
    state.counters["roped"] = world.roped() ? 1.0 : 0.0;
}

void BM_RopeLevelStep(benchmark::State& state)
{
    RopedWorld world;
    for (auto _ : state)
        world.step();
}

} // namespace

int main(int argc, char** argv)
{
    quarn::graphics::Display::setInstance(new quarn::bullet::test::BufferDisplay);
    // The particle scripts and models are not there: say so once.
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    benchmark::RegisterBenchmark("BM_RopeFrame", BM_RopeFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RopeLevelStep", BM_RopeLevelStep)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    quarnbench::RatioReporter reporter(quarnbench::RatioPairs{{"BM_RopeFrame", "BM_RopeLevelStep"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    quarn::graphics::Display::destroyDisplay();
    return 0;
}
