// The player's animation controller while the player walks.
//
// The player's generated Cal3D model has 72 animations (every blend, action
// and pose the controller plays, and some more as a real model has) and six
// facial tile sheets; it walks in a circle on rock with its footstep loops
// playing (silent preloaded sounds on the level's sound system) and a point
// of interest in view for its head. Per frame, BM_PellixAnimation runs the
// controller's evaluate: knee velocities, footsteps, landing check, the walk
// state's animation (the locomotion blend and the look-at), the cross-fades,
// blinking, talk and tile sheets, the goggles. The model is not skinned
// (setMeshUpdate(false)). The anchor BM_PellixModelAdvance is the Cal3D
// animation controller's own evaluate on the same model: the mixer
// advancing the weights the controller set. Goal: the controller's evaluate
// within 30 us per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "bench/ratioreporter.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "quarn/core/logger.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/apps/pebblewick/pellix/pellixcharacter.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace {

using namespace quarn::pebblewick;
using namespace quarn::pebblewick::test;
using quarn::pebblewick::pellix::Pellix;
using quarn::pebblewick::pellix::controllers::AnimationController;

constexpr double STEP = 1.0 / 60.0;
constexpr int SLOTS = 72;

// The player's model with a head for the look-at, the aim and goggles
// poses, and animations up to the slot count.
CharacterDescription playerCharacter()
{
    CharacterDescription d = pellixCharacter();
    d.bones.push_back({"head", 3, Vector(0.0f, 0.3f, 0.0f)});
    for (const char* action : {"upellixaimup", "upellixaimleft", "upellixaimcenter", "upellixaimright", "upellixaimdown",
                               "upellixputonglasses", "upellixtakeoffglasses"})
        d.animations.push_back(action);
    for (int i = int(d.animations.size()); i < SLOTS; ++i)
        d.animations.push_back("pellixextra" + std::to_string(i));
    return d;
}

class WalkingPlayer
{
public:
    WalkingPlayer()
    {
        TestPlayer::registerType();
        quarn::input::InputManager::setInstance(new quarn::input::GenericInputManager);
        settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
        registry.pushLayer("pellixanimbench");
        for (const auto& [key, value] : tuning())
            registry.setValue(key, value);

        m_sounds = new SoundSystemHolder(m_stage);

        m_world = new WorldModel(&m_stage.space());
        m_stage.setWorld(m_world);
        m_rock = new Statical;
        m_rock->setNode(quarn::objects::NodeRefPtr(
                            new quarn::objects::Node(quarn::bullet::test::floorMesh(100.0f, 8).get()))
                            .get());
        m_rock->setBodyBehavior(Entity::BO_STATIC);
        m_rock->setSoundConfiguration("rock");
        m_world->addEntity(m_rock.get());

        // Something to look at, kept ahead and a little aside (a node
        // without a body: nothing to sweep it along with).
        m_poi = new TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_NONE);
        quarn::objects::NodeRefPtr poi = new quarn::objects::Node;
        poi->setName("poi");
        m_poi->setNode(poi.get());
        m_poi->setPoi(true);
        m_world->addEntity(m_poi.get());

        const CharacterDescription description = playerCharacter();
        m_cal3d = Cal3DCharacterGenerator::controller(description);
        quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        for (std::size_t i = 0; i < description.meshes.size(); ++i) {
            quarn::core::RefPtr<quarn::objects::SubMesh> subMesh = new quarn::objects::SubMesh;
            mesh->addSubMesh(subMesh.get());
        }
        mesh->addController(m_cal3d.get());
        quarn::objects::NodeRefPtr model = new quarn::objects::Node;
        model->setVisual(mesh.get());
        m_model = new NodeResource(model.get());
        quarn::assets::ResourceManager::instance().registerResource("pellix", m_model.get());

        m_player = new Pellix;
        m_player->setResetPosition(Vector(0.0f, 0.66f, 0.0f));
        m_world->addEntity(m_player.get());
        m_walk = static_cast<pellix::walkstate::WalkState*>(m_player->getState(Pellix::STATE_WALK));
        m_animation = m_player->getPellixAnimationController();
        addSheets();
        // The frame's own evaluation is what the benchmarks time: the
        // controller leaves the model's list, which then only advances.
        model3d().removeAllControllers();
        model3d().setMeshUpdate(false);
        for (int i = 0; i < 60; ++i)
            frame();
    }

    ~WalkingPlayer()
    {
        m_player->clearStates();
        m_walk = nullptr;
        m_animation = nullptr;
        delete m_world;
        m_stage.setWorld(nullptr);
        m_player = nullptr;
        delete m_sounds;
        kernel::Settings::registryMutable().popLayer("pellixanimbench");
        quarn::input::InputManager::destroyInputManager();
    }

    // Walks on, turning a little each frame: a circle of some 20 m.
    void steer()
    {
        auto& camera = *m_walk->getWalkCameraStrategy();
        camera.setYaw(camera.getYaw() + 0.005f);
        m_walk->getInputStrategy()->forwardKey(1.0f);
    }

    // Everything of a frame but the controller.
    void frame()
    {
        steer();
        if (quarn::objects::Node* scene = m_player->getScene()) {
            const Vector forward = scene->rotationAbsolute().rotate(Vector(0.0f, 0.0f, 1.0f, 0.0f));
            const Vector at = m_player->getPellixCharacterController()->getPosition();
            m_poi->getNode()->setTranslation(Vector(at.x + 6.0f * forward.x + forward.z, at.y + 0.5f,
                                                    at.z + 6.0f * forward.z - forward.x));
        }
        m_stage.time() += STEP;
        m_stage.space().simulate(m_stage.time(), STEP);
        m_world->update(m_stage.time(), STEP);
        m_stage.root().update(m_stage.time(), STEP);
    }

    void animate()
    {
        m_animation->evaluate(m_stage.time(), STEP);
        // The look-at choice every frame rather than every two to four
        // seconds: the worst frame.
        m_animation->setLookAtTimer(-1.0);
    }
    void advanceModel() { model3d().evaluate(m_stage.time(), STEP); }

    bool footsteps() const { return m_animation->getWalkingLoop() && m_animation->getRunningLoop(); }
    bool looking() const { return m_animation->getLookAtTarget() != nullptr; }
    std::size_t slots() const { return m_animation->getSlots().size(); }
    std::size_t sheets() const { return m_animation->getFacialAnimations().size(); }

private:
    // The level's sound system with the footsteps preloaded as silence.
    struct SoundSystemHolder
    {
        explicit SoundSystemHolder(TestStage& stage) : m_stage(stage)
        {
            m_system = new soundsystem::SoundSystem(&stage);
            stage.soundSystem = m_system.get();
            quarn::assets::ResourceManager::instance().registerProvider(&m_provider);
            for (const char* key : {"sounds.pellix.rock.walking", "sounds.pellix.rock.running"}) {
                quarn::core::RefPtr<quarn::audio::SampleBuffer> stream = new quarn::audio::SampleBuffer;
                quarn::audio::SampleFormat format;
                format.channels = 1;
                format.sampleRate = 1000;
                format.bitsPerSample = 8;
                format.bytesPerFrame = 1;
                const std::string frames(1000, '\x80');
                stream->setData(frames.data(), std::int32_t(frames.size()), format);
                quarn::audio::SoundRefPtr sound = new quarn::audio::Sound;
                sound->setSourceStream(stream.get());
                m_streams.push_back(stream);
                m_provider.addResource(key, sound.get());
            }
        }
        ~SoundSystemHolder()
        {
            m_system->removeAllControllers();
            m_stage.soundSystem = nullptr;
            quarn::assets::ResourceManager::instance().unregisterProvider(&m_provider);
            m_provider.clear();
        }
        TestStage& m_stage;
        soundsystem::SoundSystemRefPtr m_system;
        quarn::assets::providers::DefaultResourceProvider m_provider;
        std::vector<quarn::core::RefPtr<quarn::audio::SampleBuffer>> m_streams;
    };

    quarn::cal3d::Cal3DAnimationController& model3d() const
    {
        return *m_player->getCal3DAnimationController();
    }

    // The face's six sheets: four eye-list sheets of eight animations, the
    // mouth of sixteen and the radio display of three.
    void addSheets()
    {
        if (m_animation->getFacialAnimations().size() >= 6)
            return;
        auto fill = [](quarn::animate::TileSheetAnimationController* sheet, int count) {
            for (int i = 0; i < count; ++i) {
                quarn::core::RefPtr<quarn::animate::TileSheetAnimation> tiles =
                    new quarn::animate::TileSheetAnimation(i % 8, i % 8 + 1, 10.0f);
                tiles->setName("tile" + std::to_string(i));
                tiles->setWeight(i == 0 ? 1.0f : 0.0f);
                sheet->addAnimation(tiles.get());
            }
        };
        for (const char* eye : {"mpellixeyeL", "mpellixeyeR", "mpellixglassL", "mpellixglassR"})
            fill(m_animation->addEyeAnimation(eye, 4), 8);
        fill(m_animation->addMouthAnimation("mpellixmouth", 4, 4), 16);
        fill(m_animation->createFacialAnimation("mpellixradio", 4, 4), 3);
    }

    static std::vector<std::pair<std::string, std::string>> tuning()
    {
        return {{"camera.clip", "1000"},
                {"pellix.direction", "0,0,1"},
                {"pellix.minimumSlope", "0.7"},
                {"pellix.maximumSlope", "1.4"},
                {"pellix.maximumSlideVelocity", "10"},
                {"pellix.maximumVerticalVelocity", "50"},
                {"pellix.gravity", "-20"},
                {"pellix.jumpImpulse", "6"},
                {"pellix.stepSpeed", "1.5"},
                {"pellix.walkSpeed", "3"},
                {"pellix.runSpeed", "6"},
                {"pellix.stepOffset", "0.2"},
                {"pellix.walkOffset", "0.4"},
                {"pellix.runOffset", "0.8"},
                {"pellix.stepDuration", "0.1"},
                {"pellix.walkDuration", "0.2"},
                {"pellix.runDuration", "0.3"},
                {"pellix.walkEase", "0.1"},
                {"pellix.slideAfter", "0.05"},
                {"pellix.maximumFallSpeed", "40"},
                {"pellix.laser.range", "60"},
                {"pellix.jumpTriggerThreshold", "0.2"},
                {"pellix.push.maxSurfaceAngle", "0.5"},
                {"pellix.kick.maxMass", "40"},
                {"pellix.push.slowDownFactor", "0.5"},
                {"pellix.push.stoneKillsPellixThreshold", "1"}};
    }

    TestStage m_stage;
    TestStageControl m_control{&m_stage};
    SoundSystemHolder* m_sounds = nullptr;
    WorldModel* m_world = nullptr;
    RefPtr<Statical> m_rock;
    RefPtr<TestEntity> m_poi;
    quarn::cal3d::Cal3DAnimationControllerRefPtr m_cal3d;
    RefPtr<NodeResource> m_model;
    RefPtr<Pellix> m_player;
    pellix::walkstate::WalkState* m_walk = nullptr;
    AnimationController* m_animation = nullptr;
};

void BM_PellixAnimation(benchmark::State& state)
{
    WalkingPlayer player;
    double footsteps = 0.0, looking = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        player.frame();
        player.advanceModel();
        state.ResumeTiming();
        player.animate();
        footsteps += player.footsteps() ? 1.0 : 0.0;
        looking += player.looking() ? 1.0 : 0.0;
    }
    state.counters["slots"] = double(player.slots());
    state.counters["sheets"] = double(player.sheets());
    state.counters["footsteps"] = footsteps / double(state.iterations());
    state.counters["looking"] = looking / double(state.iterations());
}

void BM_PellixModelAdvance(benchmark::State& state)
{
    WalkingPlayer player;
    for (auto _ : state) {
        state.PauseTiming();
        player.frame();
        player.animate();
        state.ResumeTiming();
        player.advanceModel();
    }
}

} // namespace

int main(int argc, char** argv)
{
    quarn::graphics::Display::setInstance(new quarn::bullet::test::BufferDisplay);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    benchmark::RegisterBenchmark("BM_PellixAnimation", BM_PellixAnimation)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PellixModelAdvance", BM_PellixModelAdvance)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    quarnbench::RatioReporter reporter(
        quarnbench::RatioPairs{{"BM_PellixAnimation", "BM_PellixModelAdvance"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    quarn::graphics::Display::destroyDisplay();
    return 0;
}
