// The parts of a frame while the player walks.
//
// Dust: 200 crystals slide to and fro on rock, 2 m apart, with the player
// far off. Per frame, BM_DustHandlers runs every crystal's dust handler on
// its contacts with the rock (sounds go to stand-ins that only hold the
// controller; the sliding sound is kept, impacts try every key); the
// anchor BM_SlidingFrame is the rest of such a frame: the physics step and
// the world's update with the dust handlers taken out. Goal: the handlers
// of 200 sliding crystals within 1 ms per frame.
//
// Walking: the player walks in a circle on a level of 100k triangles among
// 1000 stones, light and heavy, pushing and kicking what it meets. Per
// frame, BM_WalkFrame runs the walking parts: the walk state's update
// (reticle ray, push and kick probes, fall and stone checks) and the
// camera controller (the walk camera, the line-of-sight sweep and the
// read-out ray); the anchor BM_WalkLevelStep is the rest of such a frame:
// the physics step and the world's and scene's updates. Goal: the walking
// parts within 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/model/crystalfeedback.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/framework/console.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "bench/ratioreporter.h"
#include "quarn/core/logger.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace {

using namespace quarn::pebblewick;
using namespace quarn::pebblewick::test;
using soundsystem::SoundController;

constexpr int CRYSTALS = 200;
constexpr double STEP = 1.0 / 60.0;

class SlidingWorld
{
public:
    explicit SlidingWorld(bool dust)
    {
        TestPlayer::registerType();
        kernel::Settings::registryMutable().pushLayer("walkframebench");
        kernel::Settings::registryMutable().setValue("camera.clip", "1000");
        m_feedback = crystalFeedback();
        CrystalFeedback& feedback = crystalFeedback();
        feedback.playSoundAt = [](const std::string&, const Vector&) -> SoundController* { return nullptr; };
        feedback.playSoundOnNode = [this](quarn::objects::Node*, const std::string&) -> SoundController* {
            m_sounds.push_back(new SoundController(nullptr, 0));
            return m_sounds.back().get();
        };
        feedback.showTypo = nullptr;
        feedback.rumble = nullptr;

        m_world = new WorldModel(&m_stage.space());
        m_stage.setWorld(m_world);
        m_rock = new Statical;
        m_rock->setNode(quarn::objects::NodeRefPtr(
                            new quarn::objects::Node(quarn::bullet::test::floorMesh(200.0f, 8).get()))
                            .get());
        m_rock->setBodyBehavior(Entity::BO_STATIC);
        m_world->addEntity(m_rock.get());

        RefPtr<TestPlayer> player = new TestPlayer;
        player->setBodyBehavior(Entity::BO_STATIC);
        player->setCamera(quarn::objects::NodeRefPtr(new quarn::objects::Camera).get());
        player->setNode(boxNode(Vector(150.0f, 0.25f, 150.0f), 0.25f, "pellix").get());
        m_world->addEntity(player.get());

        for (int i = 0; i < CRYSTALS; ++i) {
            RefPtr<Crystal> crystal = new Crystal;
            const float x = float(i % 20) * 2.0f - 19.0f, z = float(i / 20) * 2.0f - 9.0f;
            crystal->setNode(boxNode(Vector(x, 0.4f, z), 0.4f, "crystal").get());
            crystal->setBodyBehavior(Entity::BO_DYNAMIC);
            crystal->setMass(100.0f);
            m_world->addEntity(crystal.get());
            if (!dust)
                crystal->removeContactHandler(crystal->getDustHandler());
            m_crystals.push_back(crystal);
        }
        // Settle, then start sliding.
        for (int i = 0; i < 30; ++i)
            step();
    }
    ~SlidingWorld()
    {
        m_crystals.clear();
        delete m_world;
        m_stage.setWorld(nullptr);
        crystalFeedback() = m_feedback;
        kernel::Settings::registryMutable().popLayer("walkframebench");
    }

    // Keeps them sliding, a second one way and a second back.
    void push()
    {
        const float speed = (m_frame / 60) % 2 ? -3.0f : 3.0f;
        for (auto& crystal : m_crystals) {
            const Vector v = crystal->getBody()->linearVelocity();
            crystal->getBody()->setLinearVelocity(Vector(speed, v.y, 0.0f));
            crystal->getBody()->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
        }
        ++m_frame;
    }

    void step()
    {
        push();
        m_stage.time() += STEP;
        m_stage.space().simulate(m_stage.time(), STEP);
        m_world->update(m_stage.time(), STEP);
    }

    // Every crystal's dust handler on its contacts of this frame.
    void dust()
    {
        for (auto& crystal : m_crystals)
            if (Crystal::CrystalDustContactHandler* handler = crystal->getDustHandler())
                handler->handleContact(m_rock.get(), crystal->getBody()->getContacts());
    }

    // Sliding sounds started: one per crystal while they keep sliding.
    std::size_t slideSounds() const { return m_sounds.size(); }

    std::size_t contacts() const
    {
        std::size_t count = 0;
        for (const auto& crystal : m_crystals)
            count += crystal->getBody()->getContacts().size();
        return count;
    }

private:
    TestStage m_stage;
    TestStageControl m_control{&m_stage};
    WorldModel* m_world = nullptr;
    RefPtr<Statical> m_rock;
    std::vector<RefPtr<Crystal>> m_crystals;
    std::vector<quarn::core::RefPtr<SoundController>> m_sounds;
    CrystalFeedback m_feedback;
    int m_frame = 0;
};

void BM_DustHandlers(benchmark::State& state)
{
    SlidingWorld world(true);
    std::size_t contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.step();
        contacts += world.contacts();
        state.ResumeTiming();
        world.dust();
    }
    state.counters["contacts"] = double(contacts) / double(state.iterations());
    state.counters["slide_sounds"] = double(world.slideSounds());
}

void BM_SlidingFrame(benchmark::State& state)
{
    SlidingWorld world(false);
    for (auto _ : state)
        world.step();
}

// ---- walking ----

constexpr int STONES = 1000;

// The test stage with an on-screen console showing the camera's read-out.
class ConsoleStage : public TestStage
{
public:
    quarn::framework::Console* getConsole() override { return m_console.get(); }
    unsigned getConsoleFlags() override { return CONSOLE_SHOW_READOUT; }

private:
    quarn::core::RefPtr<quarn::framework::Console> m_console = new quarn::framework::Console;
};

class WalkingWorld
{
public:
    WalkingWorld()
    {
        TestPlayer::registerType();
        quarn::input::InputManager::setInstance(new quarn::input::GenericInputManager);
        settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
        registry.pushLayer("walkframewalk");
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

        for (int i = 0; i < STONES; ++i) {
            RefPtr<Crystal> stone = new Crystal;
            const float x = float(i % 32) * 2.5f - 38.75f, z = float(i / 32) * 2.5f - 38.75f;
            stone->setNode(boxNode(Vector(x, 0.3f, z), 0.3f, "stone").get());
            stone->setBodyBehavior(Entity::BO_DYNAMIC);
            stone->setMass(i % 2 ? 200.0f : 10.0f);
            m_world->addEntity(stone.get());
            m_stones.push_back(stone);
        }

        quarn::objects::NodeRefPtr model = new quarn::objects::Node;
        model->addChild(boxNode(Vector(0.0f, 0.65f, 0.0f), 0.65f, "body").get());
        m_model = new NodeResource(model.get());
        quarn::assets::ResourceManager::instance().registerResource("pellix", m_model.get());
        m_player = new quarn::pebblewick::pellix::Pellix;
        m_player->setResetPosition(Vector(0.0f, 0.66f, 0.0f));
        m_world->addEntity(m_player.get());
        m_walk = static_cast<quarn::pebblewick::pellix::walkstate::WalkState*>(
            m_player->getState(quarn::pebblewick::pellix::Pellix::STATE_WALK));
        for (int i = 0; i < 30; ++i)
            step();
    }

    ~WalkingWorld()
    {
        m_player->clearStates();
        m_walk = nullptr;
        m_stones.clear();
        delete m_world;
        m_stage.setWorld(nullptr);
        m_player = nullptr;
        kernel::Settings::registryMutable().popLayer("walkframewalk");
        quarn::input::InputManager::destroyInputManager();
    }

    // Walks on, turning a little each frame: a circle of some 12 m.
    void steer()
    {
        auto& camera = *m_walk->getWalkCameraStrategy();
        camera.setYaw(camera.getYaw() + 0.008f);
        m_walk->getInputStrategy()->forwardKey(1.0f);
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

    // What walking adds to the frame.
    void walk()
    {
        m_walk->update(m_stage.time(), STEP);
        m_player->getCameraController()->evaluate(m_stage.time(), STEP);
    }

    std::size_t locks() const { return m_walk->getLocks().size(); }
    double lastKick() const { return m_walk->getLastKickTime(); }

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
                {"pellix.push.maxSurfaceAngle", "0.5"}, {"pellix.kick.maxMass", "40"},
                {"pellix.push.slowDownFactor", "0.5"}, {"pellix.push.stoneKillsPellixThreshold", "1"}};
    }

    ConsoleStage m_stage;
    TestStageControl m_control{&m_stage};
    WorldModel* m_world = nullptr;
    RefPtr<Statical> m_level;
    std::vector<RefPtr<Crystal>> m_stones;
    RefPtr<NodeResource> m_model;
    RefPtr<quarn::pebblewick::pellix::Pellix> m_player;
    quarn::pebblewick::pellix::walkstate::WalkState* m_walk = nullptr;
};

void BM_WalkFrame(benchmark::State& state)
{
    WalkingWorld world;
    std::size_t locks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.step();
        state.ResumeTiming();
        world.walk();
        locks += world.locks();
    }
    state.counters["locks"] = double(locks) / double(state.iterations());
    state.counters["last_kick"] = world.lastKick();
}

void BM_WalkLevelStep(benchmark::State& state)
{
    WalkingWorld world;
    for (auto _ : state)
        world.step();
}

} // namespace

int main(int argc, char** argv)
{
    quarn::graphics::Display::setInstance(new quarn::bullet::test::BufferDisplay);
    // The impact particles' effect scripts are not there: say so once, not
    // once per crystal.
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    benchmark::RegisterBenchmark("BM_DustHandlers", BM_DustHandlers)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SlidingFrame", BM_SlidingFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WalkFrame", BM_WalkFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WalkLevelStep", BM_WalkLevelStep)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    quarnbench::RatioReporter reporter(quarnbench::RatioPairs{
        {"BM_DustHandlers", "BM_SlidingFrame"}, {"BM_WalkFrame", "BM_WalkLevelStep"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    quarn::graphics::Display::destroyDisplay();
    return 0;
}
