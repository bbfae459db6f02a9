/*
 * Tests the sound system and its controllers, from gain, loops and fades to ambient slots, pausing
 * and the play helpers, on silent preloaded sounds. The fixture fills a settings registry of its
 * own and then builds the system from it. A test preloads a sound under a fresh key, gets a
 * controller for it, calls update() with a time and a step, and looks at the controller or the
 * sound's channel. Three tests do without the fixture: a helper without a stage, the tape titles,
 * and a real OpenAL source.
 */
#include "apps/pebblewick/audio/soundsystem.h"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/tapetitletable.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/outputchannel.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "quarn/modules/openal/openalaudiodevice.h"
#include "quarn/modules/openal/openaloutputchannel.h"
#include "quarn/objects/node.h"
#include "tests/support/logcapture.h"

namespace {

using quarn::audio::SampleBuffer;
using quarn::audio::SampleFormat;
using quarn::audio::Sound;
using quarn::audio::SoundRefPtr;
using quarn::pebblewick::soundsystem::SoundController;
using quarn::pebblewick::soundsystem::SoundControllerRefPtr;
using quarn::pebblewick::soundsystem::SoundSystem;
using quarn::pebblewick::soundsystem::SoundSystemRefPtr;
using quarn::test::LogCapture;

// Set while globals are initialised, so before main and before a test opens a device. The final 0
// keeps a value already in the environment, so another driver can be chosen from outside.
const bool g_nullDriver = (setenv("ALSOFT_DRIVERS", "null", 0), true);

constexpr int RATE = 1000;

// A stream of silence that says it cannot tell its length.
class EndlessBuffer : public SampleBuffer
{
public:
    // The data is as long as silence() made it; with -1 as its length, a controller can tell the
    // end just from the channel.
    double length() override { return -1.0; }
};

// Holds the buffer that is passed in, such as an EndlessBuffer, or makes a plain one for null.
// Zero seconds gives a stream without frames, which the loop test uses.
quarn::core::RefPtr<SampleBuffer> silence(double seconds, SampleBuffer* buffer = nullptr)
{
    quarn::core::RefPtr<SampleBuffer> stream(buffer ? buffer : new SampleBuffer);
    SampleFormat format;
    format.channels = 1;
    format.sampleRate = RATE;
    format.bitsPerSample = 8;
    format.bytesPerFrame = 1;
    const std::string frames(static_cast<size_t>(seconds * RATE), '\x80');
    stream->setData(frames.data(), static_cast<std::int32_t>(frames.size()), format);
    return stream;
}

// A stage that is a level with a player, for the helpers and the ambient.
class FakeLevel : public quarn::pebblewick::settings::ControlledStage, public quarn::pebblewick::LevelServices
{
public:
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool,
                              quarn::pebblewick::renderer::RenderTargetManager&) override
    {
    }
    SoundSystem* getSoundSystem() const override { return system; }
    quarn::objects::Node* getParticleScene() override { return nullptr; }
    quarn::objects::Node* getFluffScene() override { return nullptr; }
    quarn::pebblewick::renderer::UniformManager* getUniformManager() override { return nullptr; }
    quarn::pebblewick::PixelSampler* getPixelSampler() override { return nullptr; }
    quarn::objects::Node* getPlayerNode() override { return player.get(); }

    SoundSystem* system = nullptr;
    quarn::objects::NodeRefPtr player;
};

// Is the current stage control for as long as it is in scope. The destructor takes it back, so a
// test without one of these runs with no stage.
class FakeControl : public quarn::pebblewick::settings::StageControl
{
public:
    explicit FakeControl(FakeLevel* level) : m_level(level) { setInstance(this); }
    ~FakeControl() override { setInstance(nullptr); }
    quarn::pebblewick::settings::ControlledStage* getActiveLevel() override { return m_level; }
    quarn::pebblewick::settings::ControlledStage* getCurrentStage() override { return m_level; }

private:
    FakeLevel* m_level;
};

class SoundSystemTest : public ::testing::Test
{
protected:
    SoundSystemTest()
    {
        // The factors differ from one another, so a gain computed with the wrong one shows. They
        // must be set before the system is built, because it reads them once.
        auto& layer = registry.pushLayer("test");
        layer.setValue("audio.volumeSound", "0.5");
        layer.setValue("audio.volumeMusic", "0.8");
        layer.setValue("audio.soundFactor", "1");
        layer.setValue("audio.musicFactor", "0.5");
        layer.setValue("audio.ambientFactor", "0.4");
        layer.setValue("audio.miscFactor", "3");
        system = new SoundSystem(&level, registry);
        level.system = system.get();
        quarn::assets::ResourceManager::instance().registerProvider(&m_provider);
    }
    // The controllers go while their sounds are still registered. The resource manager outlives
    // the test and would keep a pointer to a destroyed member if the provider stayed registered.
    ~SoundSystemTest() override
    {
        system->removeAllControllers();
        system = nullptr;
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_provider);
        m_provider.clear();
    }

    // A preloaded sound of that length under a key of this test.
    std::string preload(double seconds, SampleBuffer* stream = nullptr)
    {
        // Static, so that keys differ between tests too, as they share one resource manager.
        static int counter = 0;
        const std::string key = "sounds.test" + std::to_string(++counter);
        SoundRefPtr sound(new Sound());
        auto source = silence(seconds, stream);
        sound->setSourceStream(source.get());
        m_streams.push_back(source);
        m_provider.addResource(key, sound.get());
        return key;
    }
    Sound* soundOf(const std::string& key)
    {
        return quarn::assets::ResourceManager::instance().getResourceAs<Sound>(key);
    }
    // Frames until the controller finishes, at most the limit.
    int framesUntilFinished(SoundController* controller, double step, int limit)
    {
        // The clock is a member, so a second call goes on where the first ended. Frames count from
        // 1, and -1 means still running after the limit.
        for (int frame = 1; frame <= limit; ++frame) {
            time += step;
            system->update(time, step);
            if (controller->isFinished())
                return frame;
        }
        return -1;
    }

    quarn::pebblewick::settings::SettingsRegistry registry;
    FakeLevel level;
    SoundSystemRefPtr system;
    double time = 0.0;
    std::vector<quarn::core::RefPtr<SampleBuffer>> m_streams;
    quarn::assets::providers::DefaultResourceProvider m_provider;
};

TEST_F(SoundSystemTest, GainIsSlotVolumeTimesFactorTimesVolumeTimesFade)
{
    struct Case
    {
        SoundSystem::Slot slot;
        float volume;
        float expected;
    };
    // The sound volume is 0.5 and the music volume 0.8. Music gives 0.8 * 0.5 * 1 = 0.4. Ambient
    // gives 0.5 * 0.4 * 0.5 = 0.1 and the first misc slot 0.5 * 3 * 0.5 = 0.75, so both go by the
    // sound volume. The fade is 1, because play(0) starts without a fade-in.
    const Case cases[] = {
        {SoundSystem::SLOT_SFX, 1.0f, 0.5f},      {SoundSystem::SLOT_MUSIC, 1.0f, 0.4f},
        {SoundSystem::SLOT_AMBIENT, 0.5f, 0.1f},  {SoundSystem::SLOT_MISC0, 0.5f, 0.75f},
        {SoundSystem::SLOT_MISC3, 1.0f, 1.0f}, // 1.5, clamped by the channel's range
    };
    for (const Case& c : cases) {
        const std::string key = preload(1.0);
        SoundController* controller = system->createController(key, c.slot);
        ASSERT_NE(controller, nullptr);
        controller->play(0.0f);
        controller->setVolume(c.volume);
        EXPECT_FLOAT_EQ(soundOf(key)->getChannel()->getGain(), c.expected) << "slot " << c.slot;
    }
}

TEST_F(SoundSystemTest, OneControllerPerSoundAndMissingKeysAreRefused)
{
    LogCapture log;
    EXPECT_EQ(system->createController("sounds.nothing", SoundSystem::SLOT_SFX), nullptr);
    EXPECT_TRUE(log.contains(" Sound sounds.nothing wasn't preloaded"));

    const std::string key = preload(1.0);
    // createSound() also starts the sound, whereas a controller from createController() is silent
    // until its play().
    SoundControllerRefPtr first = system->createSound(SoundSystem::SLOT_SFX, key);
    ASSERT_TRUE(first);
    EXPECT_TRUE(soundOf(key)->getChannel()->isPlaying());
    EXPECT_EQ(system->createSound(SoundSystem::SLOT_SFX, key), nullptr);
    EXPECT_FALSE(first->isFinished()) << "the first keeps playing";

    // This takes the sound away from its holder: first loses its controllable and leaves the
    // system's list. The reference in first keeps the old object alive for the checks below.
    SoundController* second = system->recreateController(SoundSystem::SLOT_MUSIC, key);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(first->getControllable(), nullptr);
    EXPECT_EQ(system->getControllers().size(), 1u);
    EXPECT_FALSE(soundOf(key)->getChannel()->isPlaying()) << "silent until its play";
}

TEST_F(SoundSystemTest, LoopCountsEndTheSoundAfterThatManyPlays)
{
    // Steps of 0.25 s over a 1 s sound: a play ends in the frame its time
    // exceeds the duration.
    struct Case
    {
        double seconds;
        int loops;
        int frames;
    };
    // With one loop, 1.0 s in frame 4 does not exceed the duration but 1.25 s in frame 5 does.
    // Three loops end at 3.25 s, in frame 13; dropping the excess after each play would make it
    // 15. Zero loops end in the first frame, and -1 outlasts the 40 frames.
    const Case cases[] = {{1.0, 1, 5}, {1.0, 3, 13}, {1.0, 0, 1}, {1.0, -1, -1}, {0.0, 1, 1}};
    for (const Case& c : cases) {
        const std::string key = preload(c.seconds);
        SoundControllerRefPtr controller = system->createController(key, SoundSystem::SLOT_SFX);
        ASSERT_TRUE(controller);
        controller->setLoop(c.loops);
        controller->play(0.0f);
        // The sound itself loops when more than one play is due; the controller ends it by
        // counting.
        EXPECT_EQ(soundOf(key)->getLoop(), c.loops < 0 || c.loops > 1);
        EXPECT_EQ(framesUntilFinished(controller.get(), 0.25, 40), c.frames)
            << c.seconds << " s, " << c.loops << " loops";
        system->removeController(controller.get());
    }
}

TEST_F(SoundSystemTest, FinishedControllersLeaveAtTheNextUpdate)
{
    const std::string key = preload(0.1);
    SoundControllerRefPtr controller = system->createSound(SoundSystem::SLOT_SFX, key);
    // 0.2 s exceeds the sound's 0.1 s, so this update finishes the controller but leaves it in the
    // list. The following update removes it, and that frees the sound for another controller.
    system->update(0.2, 0.2);
    EXPECT_TRUE(controller->isFinished());
    EXPECT_EQ(system->getControllers().size(), 1u);
    system->update(0.4, 0.2);
    EXPECT_TRUE(system->getControllers().empty());
    EXPECT_EQ(controller->getControllable(), nullptr);
    EXPECT_NE(system->createSound(SoundSystem::SLOT_SFX, key), nullptr) << "the sound is free again";
}

TEST_F(SoundSystemTest, ASoundOfUnknownLengthEndsWithItsChannel)
{
    const std::string key = preload(1.0, new EndlessBuffer);
    ASSERT_EQ(soundOf(key)->duration(), -1.0);
    SoundControllerRefPtr controller = system->createSound(SoundSystem::SLOT_SFX, key);
    // Thirty frames make 3 s, beyond the one second of data. A length of -1 must not be compared
    // with the time, or the sound would end in the first frame.
    EXPECT_EQ(framesUntilFinished(controller.get(), 0.1, 30), -1) << "plays while its channel does";
    soundOf(key)->getChannel()->stop();
    EXPECT_EQ(framesUntilFinished(controller.get(), 0.1, 30), 1);
}

TEST_F(SoundSystemTest, FadesRiseAndFallByStepOverFadeTime)
{
    const std::string key = preload(100.0);
    SoundControllerRefPtr controller = system->createController(key, SoundSystem::SLOT_SFX);
    controller->play(2.0f);
    std::vector<float> fades;
    // An update adds step / fade time, here 0.5 / 2 = 0.25, up to 1. Fades go by the step, so it
    // does not matter that the time passed in is set back further down.
    for (int frame = 0; frame < 5; ++frame) {
        system->update(frame * 0.5, 0.5);
        fades.push_back(controller->getFade());
    }
    EXPECT_EQ(fades, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));

    controller->fadeOut(1.0f);
    // The fade falls by 0.25 / 1 in a frame, so it gets from 1 to 0 in four, and reaching 0 ends
    // the sound.
    EXPECT_EQ(framesUntilFinished(controller.get(), 0.25, 10), 4);
    EXPECT_FLOAT_EQ(soundOf(key)->getChannel()->getGain(), 0.0f);

    // A play without fade-in starts at full level; the old negative fade time
    // keeps falling.
    controller->setStopWhenFaded(false);
    controller->play(0.0f);
    EXPECT_FLOAT_EQ(controller->getFade(), 1.0f);
    system->update(0.0, 0.25);
    EXPECT_FLOAT_EQ(controller->getFade(), 0.75f);
}

TEST_F(SoundSystemTest, AmbientCrossFadesLoopsAndFollowsThePlayer)
{
    FakeControl control(&level);
    level.player = new quarn::objects::Node();
    level.player->setTranslationXYZ(1.0f, 2.0f, 3.0f);
    LogCapture log;

    const std::string wind = preload(2.0);
    const std::string rain = preload(2.0);
    SoundControllerRefPtr first = system->setAmbient(SoundSystem::SLOT_AMBIENT, wind);
    ASSERT_TRUE(first);
    // An ambient sound loops without end, starts silent with a fade-in of 1 s and is at the
    // player's position before an update has run.
    EXPECT_EQ(first->getLoop(), -1);
    EXPECT_FLOAT_EQ(first->getFade(), 0.0f);
    EXPECT_FLOAT_EQ(first->getFadeTime(), 1.0f);
    EXPECT_EQ(first->getNode(), level.player.get());
    const quarn::math::Vector at = soundOf(wind)->getChannel()->getPosition();
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.z, 3.0f);
    EXPECT_TRUE(log.contains("play ambient sound" + wind + " on slot #2"));

    EXPECT_EQ(system->setAmbient(SoundSystem::SLOT_AMBIENT, wind), nullptr);
    EXPECT_TRUE(log.contains("Sound " + wind + " is already playing"));
    EXPECT_FLOAT_EQ(first->getFadeTime(), 1.0f) << "left untouched";

    // The old sound gets a negative fade time and falls while the new one rises. Four updates of
    // 0.25 s complete the fade of 1 s.
    SoundControllerRefPtr second = system->setAmbient(SoundSystem::SLOT_AMBIENT, rain);
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(first->getFadeTime(), -1.0f);
    for (int frame = 0; frame < 4; ++frame)
        system->update(frame * 0.25, 0.25);
    EXPECT_TRUE(first->isFinished());
    EXPECT_FLOAT_EQ(second->getFade(), 1.0f);

    // An empty key starts nothing and so returns null, but unlike a refusal it changes the slot:
    // the sound there fades out and a new one can follow.
    EXPECT_EQ(system->setAmbient(SoundSystem::SLOT_AMBIENT, ""), nullptr);
    EXPECT_FLOAT_EQ(second->getFadeTime(), -1.0f) << "an empty key fades the entry out";
    EXPECT_NE(system->setAmbient(SoundSystem::SLOT_AMBIENT, wind), nullptr) << "the entry was left empty";
}

TEST_F(SoundSystemTest, AmbientRefusesSlotsOutsideTheSeven)
{
    LogCapture log;
    const std::string key = preload(1.0);
    // Slots run from 0 to 6, so -1 and 7 are the nearest values outside. A refusal must not leave
    // a controller behind.
    for (int slot : {-1, 7, 10, 1000}) {
        EXPECT_EQ(system->setAmbient(static_cast<SoundSystem::Slot>(slot), key), nullptr) << slot;
        EXPECT_TRUE(system->getControllers().empty());
    }
    EXPECT_TRUE(log.contains("No ambient slot #1000"));
}

TEST_F(SoundSystemTest, AFrozenClockPausesAndTheNextStepResumes)
{
    const std::string playing = preload(1.0);
    const std::string paused = preload(1.0);
    const std::string endless = preload(1.0, new EndlessBuffer);
    SoundControllerRefPtr a = system->createSound(SoundSystem::SLOT_SFX, playing);
    SoundControllerRefPtr b = system->createSound(SoundSystem::SLOT_SFX, paused);
    SoundControllerRefPtr c = system->createSound(SoundSystem::SLOT_SFX, endless);
    // Paused by the test and not by the system, which has to remember the difference or its resume
    // would start this one too.
    soundOf(paused)->getChannel()->pause();

    // Repeated on purpose: in the second frozen update, the channels that the system paused in the
    // first must not be taken for ones paused beforehand.
    for (int frame = 0; frame < 3; ++frame)
        system->update(0.5, 0.0);
    EXPECT_TRUE(system->isPaused());
    for (const std::string& key : {playing, endless}) {
        // A paused channel still reports that it is playing. The endless sound depends on this,
        // since its end is read from the channel and a pause that looked like a stop would finish
        // it.
        EXPECT_TRUE(soundOf(key)->getChannel()->isPaused());
        EXPECT_TRUE(soundOf(key)->getChannel()->isPlaying()) << "paused, not ended";
    }
    EXPECT_FALSE(c->isFinished());

    // A step at the threshold counts as running time.
    system->update(0.5, static_cast<double>(0.00001f));
    EXPECT_FALSE(system->isPaused());
    EXPECT_FALSE(soundOf(playing)->getChannel()->isPaused());
    EXPECT_FALSE(soundOf(endless)->getChannel()->isPaused());
    EXPECT_TRUE(soundOf(paused)->getChannel()->isPaused()) << "paused before, stays paused";
}

TEST_F(SoundSystemTest, VolumeSettingsChangeOnlyTheirSlots)
{
    // Volumes, unlike factors, are followed after the system is built. The sound volume serves the
    // effects and misc slots, and 7 is cut to 1.
    registry.setValue("audio.volumeMusic", "0.2");
    EXPECT_FLOAT_EQ(system->getSlotVolume(SoundSystem::SLOT_MUSIC), 0.2f);
    EXPECT_FLOAT_EQ(system->getSlotVolume(SoundSystem::SLOT_SFX), 0.5f);
    registry.setValue("audio.volumeSound", "7");
    EXPECT_FLOAT_EQ(system->getSlotVolume(SoundSystem::SLOT_MISC2), 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(system->getSlotVolume(SoundSystem::SLOT_MUSIC), 0.2f);
    registry.setValue("audio.musicFactor", "9");
    EXPECT_FLOAT_EQ(system->getSlotFactor(SoundSystem::SLOT_MUSIC), 0.5f) << "factors are read once";
}

TEST_F(SoundSystemTest, HelpersPlayOnTheCurrentStagesSystem)
{
    FakeControl control(&level);
    const std::string key = preload(1.0);
    SoundController* controller = quarn::pebblewick::playSound(key);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getSlot(), SoundSystem::SLOT_SFX);
    EXPECT_TRUE(soundOf(key)->getChannel()->isPlaying());
    EXPECT_EQ(quarn::pebblewick::playSound(key), nullptr);

    quarn::objects::NodeRefPtr node(new quarn::objects::Node());
    node->setTranslationXYZ(4.0f, 0.0f, 0.0f);
    const std::string followed = preload(1.0);
    ASSERT_NE(quarn::pebblewick::playSoundOnNode(node.get(), followed), nullptr);
    // Moving the node does not reach the channel by itself; the next update brings x from 4 to 6.
    // playSoundAt() below needs no update for its position.
    node->setTranslationXYZ(6.0f, 0.0f, 0.0f);
    system->update(0.1, 0.1);
    EXPECT_EQ(soundOf(followed)->getChannel()->getPosition().x, 6.0f) << "refreshed each frame";

    const std::string placed = preload(1.0);
    ASSERT_NE(quarn::pebblewick::playSoundAt(placed, quarn::math::Vector(0.0f, 5.0f, 0.0f)), nullptr);
    EXPECT_EQ(soundOf(placed)->getChannel()->getPosition().y, 5.0f);
}

// No stage control is in place here, and the helper answers with null.
TEST(SoundHelpersTest, NoStageNoSound)
{
    EXPECT_EQ(quarn::pebblewick::playSound("sounds.any"), nullptr);
}

TEST(TapeTitleTableTest, EveryTextHasArtistTitleAndComposer)
{
    // The assertions come first because npos, the largest value, would pass the comparisons after
    // them. A hash beyond dash + 3 leaves at least one character for the title: in A - B # C they
    // are at 1 and 5, and 5 > 4.
    for (const char* text : quarn::pebblewick::soundsystem::tapeTitleTable) {
        const std::string entry(text);
        const size_t dash = entry.find(" - ");
        const size_t hash = entry.find(" # ");
        ASSERT_NE(dash, std::string::npos) << entry;
        ASSERT_NE(hash, std::string::npos) << entry;
        EXPECT_GT(dash, 0u);
        EXPECT_GT(hash, dash + 3) << entry;
    }
}

// On OpenAL Soft's null back end: a real source takes the reference distance.
TEST(SoundControllerOpenALTest, ReferenceDistanceReachesTheSource)
{
    // The device is destroyed by hand at the end. The inner block ends before that, so the system,
    // the sound and its channel are gone while the device their source belongs to still exists.
    auto* device = quarn::openal::OpenALAudioDevice::create();
    device->open(nullptr);
    {
        quarn::pebblewick::settings::SettingsRegistry registry;
        quarn::assets::providers::DefaultResourceProvider provider;
        quarn::assets::ResourceManager::instance().registerProvider(&provider);
        SoundSystemRefPtr system(new SoundSystem(nullptr, registry));
        SoundRefPtr sound(new Sound(device));
        auto stream = silence(0.5);
        sound->setSourceStream(stream.get());
        provider.addResource("sounds.openal", sound.get());
        SoundControllerRefPtr controller = system->createController("sounds.openal", SoundSystem::SLOT_SFX);
        ASSERT_TRUE(controller);
        controller->play(0.0f);
        auto* channel = dynamic_cast<quarn::openal::OpenALOutputChannel*>(sound->getChannel());
        ASSERT_NE(channel, nullptr);
        ASSERT_NE(channel->getSource(), 0u);
        float distance = 0.0f;
        alGetSourcef(channel->getSource(), AL_REFERENCE_DISTANCE, &distance);
        // 3 is the distance a controller has without being told. The 7.5 shows that a later change
        // reaches a source that is already playing.
        EXPECT_FLOAT_EQ(distance, 3.0f);
        controller->setReferenceDistance(7.5f);
        alGetSourcef(channel->getSource(), AL_REFERENCE_DISTANCE, &distance);
        EXPECT_FLOAT_EQ(distance, 7.5f);
        system->removeAllControllers();
        quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
        provider.clear();
    }
    quarn::audio::AudioDevice::destroyAudioDevice();
}

} // namespace
