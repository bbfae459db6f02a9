// The parts of a frame while the player walks.
//
// Dust: 200 crystals slide to and fro on rock, 2 m apart, with the player
// far off. Per frame, BM_DustHandlers runs every crystal's dust handler on
// its contacts with the rock (sounds go to stand-ins that only hold the
// controller; the sliding sound is kept, impacts try every key); the
// anchor BM_SlidingFrame is the rest of such a frame: the physics step and
// the world's update with the dust handlers taken out. Goal: the handlers
// of 200 sliding crystals within 1 ms per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/model/crystalfeedback.h"
#include "apps/pebblewick/model/statical.h"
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

} // namespace

int main(int argc, char** argv)
{
    quarn::graphics::Display::setInstance(new quarn::bullet::test::BufferDisplay);
    // The impact particles' effect scripts are not there: say so once, not
    // once per crystal.
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    benchmark::RegisterBenchmark("BM_DustHandlers", BM_DustHandlers)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SlidingFrame", BM_SlidingFrame)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    quarnbench::RatioReporter reporter(quarnbench::RatioPairs{{"BM_DustHandlers", "BM_SlidingFrame"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    quarn::graphics::Display::destroyDisplay();
    return 0;
}
