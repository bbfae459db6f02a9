/*
 * Checks the controller that shakes the picture: evaluate() turns a strength into a screen offset
 * in a shared uniform, lets the strength decay and keeps a rumble sound in step with it. Offset
 * and volume use the strength from before the decay of the same step, so getAmplitude() afterwards
 * already shows the value for the next one. The fixture supplies what this reaches: an open
 * display for the size of a pixel, a uniform manager and a sound system with the rumble as a
 * resource. The uniform is created but not registered, so each test decides when the controller
 * can find it.
 */
#include "apps/pebblewick/fx/camerashakecontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/pixelformat.h"
#include "tests/apps/pebblewick/fx/effectstestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::graphics::uniforms::VectorUniform;
using soundsystem::SoundSystem;

// Runs during static initialisation, before any test opens a sound device, and selects OpenAL
// Soft's silent driver. The last argument 0 keeps a driver already chosen in the environment. The
// comma expression only serves to run the call from an initialiser.
const bool g_nullDriver = (setenv("ALSOFT_DRIVERS", "null", 0), true);

// A stage with a display of 800 by 600, the camera-shake uniform and a
// sound system that has the rumble preloaded.
class CameraShakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        quarn::graphics::Display::setInstance(new quarn::graphics::test::BufferDisplay());
        quarn::graphics::Display::instance().open(
            quarn::graphics::DisplayMode(800, 600, quarn::graphics::PixelFormat::RGBA8888));
        // The volume settings go in before the sound system is built on the registry.
        auto& layer = registry.pushLayer("test");
        layer.setValue("audio.volumeSound", "1");
        layer.setValue("audio.soundFactor", "1");
        sounds = new SoundSystem(&stage, registry);
        stage.soundSystem = sounds.get();
        quarn::assets::ResourceManager::instance().registerProvider(&resources);
        quarn::core::RefPtr<quarn::audio::SampleBuffer> silence(new quarn::audio::SampleBuffer);
        quarn::audio::SampleFormat format;
        format.channels = 1;
        format.sampleRate = 1000;
        format.bitsPerSample = 8;
        format.bytesPerFrame = 1;
        // 1000 frames at 1000 a second are one second of sound. Unsigned 8-bit samples have their
        // rest level at 0x80, not at zero.
        const std::string frames(1000, '\x80');
        silence->setData(frames.data(), static_cast<std::int32_t>(frames.size()), format);
        rumble = new quarn::audio::Sound();
        rumble->setSourceStream(silence.get());
        resources.addResource(CameraShakeController::RUMBLE_SOUND, rumble.get());
        uniform = CameraShakeController::createCameraShakeUniform();
    }
    // Releases the users before what they use: the controller, the sounds still playing, the sound
    // system, and then the provider, which is a member and must not stay registered beyond the
    // fixture.
    void TearDown() override
    {
        shake = nullptr;
        sounds->removeAllControllers();
        sounds = nullptr;
        quarn::assets::ResourceManager::instance().unregisterProvider(&resources);
        resources.clear();
        quarn::graphics::Display::setInstance(nullptr);
    }
    void registerUniform() { stage.uniforms.registerUniform(renderer::UniformManager::UNIFORM_CAMERA_SHAKE, uniform.get()); }
    // A rumble that is held but has run out counts as silent, just as none at all.
    bool rumbling() const { return shake->getRumble() && !shake->getRumble()->isFinished(); }

    EffectsStage stage;
    EffectsControl control{&stage};
    settings::SettingsRegistry registry;
    soundsystem::SoundSystemRefPtr sounds;
    quarn::assets::providers::DefaultResourceProvider resources;
    quarn::audio::SoundRefPtr rumble;
    RefPtr<VectorUniform> uniform;
    // Takes the address of the stage's uniform manager, so the stage has to be declared above it.
    CameraShakeControllerRefPtr shake = new CameraShakeController(&stage.uniforms);
};

TEST_F(CameraShakeTest, TheUniformIsNamedAndStartsAtRest)
{
    EXPECT_EQ(uniform->getName(), "cameraShake");
    EXPECT_EQ(uniform->get().x, 0.0f);
    EXPECT_EQ(uniform->get().w, 1.0f);
}

TEST_F(CameraShakeTest, TheOffsetUsesTheCappedStrengthAndTheStrengthDecays)
{
    registerUniform();
    const struct
    {
        float amplitude;
        float used;  // the capped strength
        float after; // after one step of 0.1 s
        bool rumble;
    } cases[] = {
        {20.0f, 10.0f, 18.0f, true}, // falls by 20 x dt above the cap
        {10.0f, 10.0f, 8.0f, true},
        {5.0f, 5.0f, 4.0f, true},
        {1.0f, 1.0f, 0.8f, false}, // volume 0.1 exactly starts nothing
        {0.05f, 0.05f, 0.04f, false},
    };
    for (const auto& c : cases) {
        // A new controller for each case, so neither strength nor rumble carries over from the one
        // before.
        shake = new CameraShakeController(&stage.uniforms);
        shake->setAmplitude(c.amplitude);
        // A quarter of the sideways swing: x at its peak, y at a zero.
        shake->evaluate(0.05, 0.1);
        // The strength is an offset in pixels, divided by the display's size: 10 / 800 = 0.0125
        // for both of the first two cases.
        EXPECT_NEAR(uniform->get().x, c.used / 800.0f, 1e-6f) << c.amplitude;
        EXPECT_NEAR(uniform->get().y, 0.0f, 1e-6f) << c.amplitude;
        EXPECT_EQ(uniform->get().z, 0.0f);
        EXPECT_EQ(uniform->get().w, 1.0f);
        // The loss is twice the capped strength times dt. From 5 that is 2 x 5 x 0.1 = 1, leaving
        // 4; from 20 it is 2 x 10 x 0.1 = 2, leaving 18.
        EXPECT_NEAR(shake->getAmplitude(), c.after, 1e-5f) << c.amplitude;
        EXPECT_EQ(rumbling(), c.rumble) << c.amplitude;
        if (c.rumble) {
            EXPECT_FLOAT_EQ(shake->getRumble()->getVolume(), std::min(c.used * 0.1f, 1.0f)) << c.amplitude;
        }
        shake->setControllable(nullptr);
        sounds->removeAllControllers();
    }
    shake->setAmplitude(3.0f);
    // The vertical swing peaks at 0.025 s, half the time the sideways one needs. With dt = 0
    // nothing decays, and the offset is 3 / 600 = 0.005.
    shake->evaluate(0.025, 0.0);
    EXPECT_NEAR(uniform->get().y, 3.0f / 600.0f, 1e-6f) << "up and down twice as fast";
}

TEST_F(CameraShakeTest, TheRumbleFollowsTheStrengthAndStopsWhenItFades)
{
    registerUniform();
    shake->setAmplitude(20.0f);
    double time = 0.0;
    std::vector<float> amplitudes;
    for (int i = 0; i < 6; ++i) {
        time += 0.1;
        shake->evaluate(time, 0.1);
        amplitudes.push_back(shake->getAmplitude());
    }
    // Down to 10 the cap makes the fall an even 2 a step. From there a step takes off a fifth, so
    // 8 is followed by 6.4 and 5.12.
    const std::vector<float> expected = {18, 16, 14, 12, 10, 8};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(amplitudes[i], expected[i], 1e-4f) << i;
    ASSERT_TRUE(rumbling());
    // A reference of the test's own, because the controller drops its one when the rumble ends and
    // the sound's state is still to be asked for.
    soundsystem::SoundControllerRefPtr playing = shake->getRumble();
    EXPECT_FLOAT_EQ(playing->getVolume(), 1.0f);
    // Below a strength of 1 the volume falls under 0.1 and the rumble ends.
    while (shake->getAmplitude() >= 1.0f) {
        time += 0.1;
        shake->evaluate(time, 0.1);
    }
    // The loop ends at about 0.86, but its last step ran with about 1.07 and so a volume of 0.107,
    // still above the limit. Only the next step uses 0.86 and stops the sound.
    EXPECT_TRUE(rumbling()) << "the last step still used a strength of 1 or more";
    shake->evaluate(time += 0.1, 0.1);
    EXPECT_EQ(shake->getRumble(), nullptr);
    EXPECT_TRUE(playing->isFinished());
    // Taking off a fifth a step approaches zero without having to reach it, so the number of steps
    // is limited.
    for (int i = 0; i < 200 && shake->getAmplitude() > 0.0f; ++i)
        shake->evaluate(time += 0.1, 0.1);
    EXPECT_LT(shake->getAmplitude(), 0.1f);
    EXPECT_GE(shake->getAmplitude(), 0.0f);
}

TEST_F(CameraShakeTest, DetachingStopsTheRumbleAndClonesShareIt)
{
    quarn::objects::NodeRefPtr camera(new quarn::objects::Node);
    camera->addController(shake.get());
    shake->setAmplitude(5.0f);
    shake->evaluate(0.1, 0.01);
    ASSERT_TRUE(rumbling());
    CameraShakeControllerRefPtr copy = static_cast<CameraShakeController*>(shake->clone());
    EXPECT_EQ(copy->getRumble(), shake->getRumble());
    soundsystem::SoundControllerRefPtr playing = shake->getRumble();
    // Removal from the node stops the sound itself and not just this controller's hold on it, so
    // the copy that shares it falls silent too.
    camera->removeController(shake.get());
    EXPECT_EQ(shake->getRumble(), nullptr);
    EXPECT_TRUE(playing->isFinished()) << "the copy's sound is the same one";
}

TEST_F(CameraShakeTest, AMissingUniformIsLookedUpAgainAndAnUnsizedDisplayWritesNothing)
{
    shake->setAmplitude(5.0f);
    shake->evaluate(0.05, 0.1);
    EXPECT_EQ(shake->getUniform(), nullptr);
    EXPECT_NEAR(shake->getAmplitude(), 4.0f, 1e-5f) << "it decays without a uniform";
    EXPECT_TRUE(rumbling());
    // The controller looks for the uniform again on a later evaluate(), so registering it late is
    // enough. That step starts from the decayed strength 4.
    registerUniform();
    shake->evaluate(0.05, 0.1);
    EXPECT_EQ(shake->getUniform(), uniform.get());
    EXPECT_NEAR(uniform->get().x, 4.0f / 800.0f, 1e-6f);

    // A display without a size has no pixel to offset by.
    quarn::graphics::Display::setInstance(new quarn::graphics::test::BufferDisplay());
    // Clears the 0.005 left by the step before, so that any new write would show.
    uniform->set(quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f));
    shake->evaluate(0.05, 0.1);
    EXPECT_EQ(uniform->get().x, 0.0f);
    EXPECT_FALSE(std::isnan(uniform->get().x));
    EXPECT_LT(shake->getAmplitude(), 4.0f);
}

} // namespace
} // namespace quarn::pebblewick::test
