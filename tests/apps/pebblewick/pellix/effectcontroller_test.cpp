/*
 * Steps a Pellix player's effect controller frame by frame and reads back what it changed:
 * transparency, depth writes, particle output, shader uniforms, node positions and the slide
 * sound. The fixture stands a walking player on a floor and gives its model a material of its own,
 * so a fade shows up in a depth state the tests hold. Time moves only when a test calls for an
 * update, and one clock runs through the whole test, so expected values follow from the number of
 * frames and their length. The flur and slide sound tests also build a character controller of
 * their own, because those effects follow from how the character moves.
 */
#include "apps/pebblewick/pellix/controllers/effectcontroller.h"

#include <gtest/gtest.h>

#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/materials/laserdonuttimeuniform.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/graphics/timeuniform.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/sphere.h"
#include "quarn/visuals/torus.h"
#include "tests/apps/pebblewick/fakelevel.h"
#include "tests/apps/pebblewick/fx/effectstestsupport.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using pellix::controllers::EffectController;

// Applying and merging do nothing here, so the writable flag kept by the base class is all that a
// test can see change. It never compares equal to another state, so no comparison can take it for
// an interchangeable one.
class PellixDepthState : public quarn::graphics::DepthBufferState
{
public:
    PellixDepthState() : DepthBufferState(nullptr) {}
    void apply() override {}
    void merge(const quarn::graphics::RenderState&) override {}
    quarn::graphics::RenderState* clone() const override { return new PellixDepthState(*this); }

protected:
    bool equalsImpl(const quarn::graphics::RenderState&) const override { return false; }
};

// Gives the tests a player in the walk state together with direct access to its effect controller
// and to the depth state of its model.
class EffectControllerTest : public PellixFixture
{
protected:
    void SetUp() override
    {
        PellixFixture::SetUp();
        // The model's own material, whose depth writes the fade switches.
        quarn::graphics::ShaderRefPtr shader = new quarn::graphics::Shader;
        // The fixture keeps a plain pointer to the depth state. It stays valid through the chain
        // of shader, mesh and model visual, which is why TearDown lets the visual go last of its
        // uses.
        depth = new PellixDepthState;
        shader->setDepthBufferState(depth);
        RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        mesh->setMaterial(shader.get());
        pellixModel->setVisual(mesh.get());
        addFloor();
        player = addPellix(Vector(0.0f, 1.0f, 0.0f));
        addState(*player, Pellix::STATE_WALK, "walk");
        player->switchToState(Pellix::STATE_WALK);
        // The cast yields null if the player has some other kind of effect controller, and the
        // assertion then ends the setup before a test can use the pointer.
        effects = dynamic_cast<EffectController*>(player->getEffectController());
        ASSERT_NE(effects, nullptr) << "the player's own effects replace the actor's";
    }

    void TearDown() override
    {
        // The model belongs to the base fixture, so the mesh is taken off while that fixture is
        // still up. The plain effects pointer is cleared before the player that holds the
        // controller, and the base teardown runs last.
        pellixModel->setVisual(nullptr);
        effects = nullptr;
        player = nullptr;
        PellixFixture::TearDown();
    }

    // The camera at an offset from the player, looking at a point.
    void placeCamera(const Vector& offset, const Vector& lookAt)
    {
        // Both the offset and the point looked at count from the player's current absolute
        // position, so the distances in the tests hold wherever the player stands.
        const Vector at = player->getNode()->translationAbsolute();
        stage.camera().setTranslationXYZ(at.x + offset.x, at.y + offset.y, at.z + offset.z);
        stage.camera().lookAt(at + lookAt, Vector(0.0f, 1.0f, 0.0f));
    }

    // Runs that many updates and returns the transparency after each one. Callers read the first
    // or last value, so they have to ask for at least one frame. A dt of 0 still runs the update,
    // but with no time passing.
    std::vector<float> fade(int frames, double dt = 0.1)
    {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            time += dt;
            effects->update(time, dt);
            seen.push_back(effects->getTransparency());
        }
        return seen;
    }

    RefPtr<Pellix> player;
    EffectController* effects = nullptr;
    PellixDepthState* depth = nullptr;
    // Carries on from one fade() call to the next, so the controller never sees its time jump back
    // within a test.
    double time = 0.0;
};

// 0.8 from the camera the player fades toward the state's limit at rate 5,
// stops writing depth from 0.5 on, and comes back when the camera leaves.
TEST_F(EffectControllerTest, TheCameraCloseByFadesThePlayerAndStopsDepthWrites)
{
    ASSERT_EQ(player->getCamera(), &stage.camera());
    placeCamera(Vector(0.0f, 0.0f, -0.8f), Vector(0.0f, 0.0f, 10.0f));
    std::vector<float> seen = fade(1);
    EXPECT_NEAR(seen[0], 0.45f, 1e-5f) << "(0.9 - 0) x 5 x 0.1";
    EXPECT_TRUE(depth->isWritable());
    // Half of the remaining gap is closed per frame, as 5 x 0.1 = 0.5: 0.45 + (0.9 - 0.45) x 0.5 =
    // 0.675. That crosses 0.5, so this is the first frame without depth writes.
    seen = fade(1);
    EXPECT_NEAR(seen[0], 0.675f, 1e-5f);
    EXPECT_FALSE(depth->isWritable()) << "no depth writes from 0.5 on";
    // After 30 more halvings the gap of 0.225 is far below the tolerance, so the value has in
    // effect reached the limit.
    seen = fade(30);
    EXPECT_NEAR(seen.back(), 0.9f, 1e-4f) << "the walk state's limit";

    // Far off and looking away: back to fully opaque, depth writes again.
    placeCamera(Vector(0.0f, 0.0f, -6.0f), Vector(0.0f, 0.0f, -20.0f));
    // Fading back halves the value per frame too: 0.9 / 2^17 is about 0.000007, so the cut to zero
    // comes after some 17 of the 40 frames. Halving alone would leave a small rest, and the exact
    // comparison relies on that cut.
    seen = fade(40);
    EXPECT_EQ(seen.back(), 0.0f) << "a trace below 0.00001 counts as none";
    EXPECT_TRUE(depth->isWritable());

    // Far off but looking straight at the player: it fades again.
    placeCamera(Vector(0.0f, 0.0f, -6.0f), Vector(0.0f, 0.0f, 0.0f));
    // One frame from zero gives 0.45 again, the same step as when the camera was close.
    EXPECT_GT(fade(1).back(), 0.4f);

    // A state that forbids the fade keeps the player opaque.
    player->getPellixState(Pellix::STATE_WALK)->setOcclusionLimit(0.0f);
    // With a limit of 0 the 0.45 left from the last check decays to nothing, though the camera
    // still looks straight at the player.
    EXPECT_EQ(fade(40).back(), 0.0f);
    placeCamera(Vector(0.0f, 0.0f, -0.8f), Vector(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(fade(3).back(), 0.0f);
    // A frame of no length must leave the value at exactly 0 as well.
    EXPECT_EQ(fade(1, 0.0).back(), 0.0f);
}

// The cut effects idle at rate 0 until the cut starts; a second start while
// running leaves the rings where they are.
TEST_F(EffectControllerTest, StartingTheCutTwiceRestartsTheRingsOnce)
{
    for (int effect = 0; effect < EffectController::EFFECT_COUNT; ++effect) {
        ASSERT_NE(effects->getEffectSystem(effect), nullptr);
        EXPECT_FLOAT_EQ(effects->getEffectBaseRate(effect), 10.0f);
        // The base rate is 10 for all of them, but only the flur is already putting particles out.
        // The others keep the rate in reserve until a cut starts.
        EXPECT_FLOAT_EQ(effects->getEffectSystem(effect)->getOutput(),
                        effect == EffectController::EFFECT_FLUR ? 10.0f : 0.0f)
            << effect;
    }
    EXPECT_EQ(effects->getFlurSystem(), effects->getEffectSystem(EffectController::EFFECT_FLUR));

    {
        // Before a material is bound there is no laser to drive.
        RefPtr<EffectController> fresh = new EffectController(player.get());
        // This second controller never gets a material, so its ring times and laser intensity stay
        // null. Starting the cut and updating must cope with that.
        EXPECT_EQ(fresh->getLaserVisuals(), nullptr);
        fresh->startCutEffects();
        fresh->update(0.1, 0.1);
        EXPECT_EQ(fresh->getRingTime(0), nullptr);
        EXPECT_EQ(fresh->getLaserIntensity(), nullptr);
    }

    // The player's material as its script builds it: uniforms found by name.
    quarn::graphics::ShaderRefPtr material = new quarn::graphics::Shader;
    auto* programs = new quarn::graphics::ShaderProgramState(nullptr);
    material->setShaderProgramState(programs);
    // The controller finds its uniforms by these names: the one called cameraPosition becomes the
    // laser's origin, and laserIntensity its brightness. A renamed uniform would not be found.
    RefPtr<quarn::graphics::uniforms::VectorUniform> origin =
        new quarn::graphics::uniforms::VectorUniform(Vector(0.0f, 0.0f, 0.0f, 1.0f), "cameraPosition");
    RefPtr<quarn::graphics::uniforms::VectorUniform> intensity =
        new quarn::graphics::uniforms::VectorUniform(Vector(0.0f, 0.0f, 0.0f, 1.0f), "laserIntensity");
    programs->addFragmentUniform(quarn::graphics::UniformRefPtr(origin.get()));
    programs->addFragmentUniform(quarn::graphics::UniformRefPtr(intensity.get()));
    effects->bindMaterial(material.get());
    EXPECT_EQ(effects->getLaserOrigin(), origin.get());
    EXPECT_EQ(effects->getLaserIntensity(), intensity.get());
    quarn::objects::Node* laser = effects->getLaserVisuals();
    ASSERT_NE(laser, nullptr);
    // The tori come first, one per ring and in ring order, and the sphere sits in the fifth place.
    // The lookups by index below depend on that order.
    ASSERT_EQ(laser->getChildren().size(), 5u);
    for (int ring = 0; ring < EffectController::RING_COUNT; ++ring) {
        auto* torus = dynamic_cast<quarn::visuals::Torus*>(laser->getChildren()[std::size_t(ring)]->getVisual());
        ASSERT_NE(torus, nullptr);
        EXPECT_FLOAT_EQ(torus->getMinorRadius(), 0.05f);
        ASSERT_NE(effects->getRingTime(ring), nullptr);
    }
    EXPECT_NE(dynamic_cast<quarn::objects::Sphere*>(laser->getChildren()[4]->getVisual()), nullptr);
    ASSERT_NE(effects->getEmissionTime(), nullptr);

    // The ring times run on even though no cut has been started. That gives a value above zero, so
    // the reset at the start of the cut can be seen.
    fade(3);
    const float running = effects->getRingTime(0)->get().x;
    EXPECT_GT(running, 0.0f);
    EXPECT_EQ(effects->getLaserIntensity()->get().x, 0.0f) << "no flicker while the laser is off";
    const Vector scene = player->getScene()->getTranslation();
    EXPECT_NEAR(effects->getLaserOrigin()->get().y, scene.y, 1e-6f) << "a model without the claw: its origin";

    effects->startCutEffects();
    EXPECT_TRUE(effects->areCutEffectsRunning());
    for (int ring = 0; ring < EffectController::RING_COUNT; ++ring)
        EXPECT_EQ(effects->getRingTime(ring)->get().x, 0.0f) << ring;
    // Counting from 1 leaves out the flur, which sits at index 0 and runs whether or not there is
    // a cut.
    for (int effect = 1; effect < EffectController::EFFECT_COUNT; ++effect)
        EXPECT_FLOAT_EQ(effects->getEffectSystem(effect)->getOutput(), 10.0f) << effect;
    // A fixed seed makes the flicker repeat from run to run, so the check that the first and last
    // values differ cannot fail by chance.
    seedGameGenerators(11);
    std::vector<float> flicker;
    for (int i = 0; i < 10; ++i) {
        fade(1);
        flicker.push_back(effects->getLaserIntensity()->get().x);
        EXPECT_GE(flicker.back(), 0.25f);
        EXPECT_LE(flicker.back(), 1.0f);
    }
    EXPECT_NE(flicker.front(), flicker.back()) << "the laser flickers";

    const float before = effects->getRingTime(0)->get().x;
    // If the time were 0 here, the comparison after the second start would pass even if the rings
    // had been reset.
    ASSERT_GT(before, 0.0f);
    effects->startCutEffects();
    EXPECT_EQ(effects->getRingTime(0)->get().x, before) << "already running: no restart";

    // Stopping brings the cut effects back to output 0. The intensity is read after one more
    // update, since the update is what writes the flicker.
    effects->stopCutEffects();
    fade(1);
    EXPECT_EQ(effects->getLaserIntensity()->get().x, 0.0f);
    for (int effect = 1; effect < EffectController::EFFECT_COUNT; ++effect)
        EXPECT_FLOAT_EQ(effects->getEffectSystem(effect)->getOutput(), 0.0f) << effect;
    EXPECT_FLOAT_EQ(effects->getFlurSystem()->getOutput(), 10.0f) << "the flur is no cut effect";
    effects->startCutEffects();
    EXPECT_EQ(effects->getRingTime(0)->get().x, 0.0f) << "a new laser start restarts them";
}

// The flur runs a second ahead of the player: where its walk and its rise
// or fall take it, also on flat ground, where the character's own velocity
// holds nothing.
class FlurTest : public EffectsTest
{
};

TEST_F(FlurTest, TheFlurRunsWhereThePlayerWillBeASecondFromNow)
{
    // Registers the dust script under the name of the flur's particles, before the controller that
    // needs them is made.
    addScript("scripts.particles.flurparticles", "dust.lua");
    RefPtr<Pellix> player = new Pellix;
    RefPtr<pellix::PellixCharacterController> character = new pellix::PellixCharacterController(player.get(), nullptr);
    player->setCharacterController(character.get());
    RefPtr<EffectController> effects = new EffectController(player.get());
    quarn::objects::Node* flur = effects->getEffectNode(EffectController::EFFECT_FLUR);
    ASSERT_NE(flur, nullptr);
    character->setRun(3.0f);
    // Walking speed is not part of this velocity; only the fall of 1 per second is. The horizontal
    // share has to come from planarMovement().
    character->setVelocity(Vector(0.0f, -1.0f, 0.0f));
    effects->update(0.1, 0.1);
    // One second ahead means the speeds can be added to the position as they are: the planar
    // movement of about 3 and a drop of 1.
    const Vector ahead = character->getPosition() + character->planarMovement() + Vector(0.0f, -1.0f, 0.0f);
    const Vector& at = flur->getTranslation();
    // Makes sure that the run really contributes. With a planar movement of zero the position
    // checks would pass without testing it.
    EXPECT_GT(character->planarMovement().length(), 2.9f);
    EXPECT_NEAR(at.x, ahead.x, 1e-4f);
    EXPECT_NEAR(at.y, ahead.y, 1e-4f);
    EXPECT_NEAR(at.z, ahead.z, 1e-4f);
    // The controller was made for this player, so it is released first, and then the player lets
    // go of its character.
    effects = nullptr;
    player->setCharacterController(nullptr);
}

TEST_F(EffectControllerTest, CutEffectsTakeTheColourOfTheCutStone)
{
    const quarn::graphics::Color colour(0.2f, 0.4f, 0.6f, 1.0f);
    effects->placeCutEffects(Vector(1.0f, 2.0f, 3.0f), colour, Vector(0.0f, 0.1f, 0.0f), Vector(0.0f, -1.0f, 0.0f));
    // These five take on the stone's colour. The channels of that colour differ from each other,
    // so a mix-up of red and blue would show.
    for (int effect : {EffectController::EFFECT_BLISTERING, EffectController::EFFECT_CUTLINE,
                       EffectController::EFFECT_GLOW3, EffectController::EFFECT_CUTDUST,
                       EffectController::EFFECT_CUTSTONES}) {
        const quarn::graphics::Color& got = effects->getEffectSystem(effect)->getColor();
        EXPECT_FLOAT_EQ(got.r, 0.2f) << effect;
        EXPECT_FLOAT_EQ(got.b, 0.6f) << effect;
    }
    EXPECT_NE(effects->getEffectSystem(EffectController::EFFECT_GLOW1)->getColor().r, 0.2f)
        << "the glows keep their own colour";
}

// The character's hook that turns the slide sound on and off each frame.
class SlideHook : public pellix::PellixCharacterController
{
public:
    using PellixCharacterController::PellixCharacterController;
    using PellixCharacterController::setSlideSound;
};

// A level whose sound system has the slide sound preloaded.
class SlidingLevel : public FakeLevel
{
public:
    // Hands out the sound system that the test puts in place, so a slide asked for through the
    // level reaches it.
    soundsystem::SoundSystem* getSoundSystem() const override { return sounds.get(); }
    soundsystem::SoundSystemRefPtr sounds;
};

// Sliding every frame keeps one slide sound; the first frame off the slope
// stops it, and the next slide starts a new one.
TEST_F(EffectControllerTest, TheSlideSoundPlaysOncePerSlide)
{
    settings::SettingsRegistry registry;
    auto& layer = registry.pushLayer("test");
    // Both volume settings are at full, so the sound is not scaled down to silence.
    layer.setValue("audio.volumeSound", "1");
    layer.setValue("audio.soundFactor", "1");
    SlidingLevel level;
    level.sounds = new soundsystem::SoundSystem(&level, registry);
    quarn::assets::providers::DefaultResourceProvider resources;
    // The resource manager is shared by the whole program and here gets the address of a local
    // provider, which therefore has to be unregistered before this test returns.
    quarn::assets::ResourceManager::instance().registerProvider(&resources);
    RefPtr<quarn::audio::SampleBuffer> silence(new quarn::audio::SampleBuffer);
    quarn::audio::SampleFormat format;
    format.channels = 1;
    format.sampleRate = 1000;
    format.bitsPerSample = 8;
    format.bytesPerFrame = 1;
    // 1000 one-byte frames at 1000 frames per second make one second of sound. 0x80 is the
    // midpoint of unsigned 8-bit samples, which is silence.
    const std::string frames(1000, '\x80');
    silence->setData(frames.data(), static_cast<std::int32_t>(frames.size()), format);
    quarn::audio::SoundRefPtr slide(new quarn::audio::Sound());
    slide->setSourceStream(silence.get());
    resources.addResource("sounds.pellix.slide", slide.get());
    {
        // The inner scope ends the stage control and the hook before the provider is unregistered
        // and the level goes.
        TestStageControl control(&level);
        // The hook is a second character controller for the same player. It reaches the effects
        // through that player, so its calls show up in the fixture's controller.
        RefPtr<SlideHook> character = new SlideHook(player.get(), nullptr);
        character->setSlideSound(true);
        soundsystem::SoundController* first = effects->getSlideSound();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getNode(), player->getNode());
        for (int i = 0; i < 5; ++i)
            character->setSlideSound(true);
        EXPECT_EQ(effects->getSlideSound(), first) << "one sound for the whole slide";
        character->setSlideSound(false);
        EXPECT_EQ(effects->getSlideSound(), nullptr);
        // Switching off with nothing playing happens on each frame away from a slope, so a
        // repeated call must do no harm.
        character->setSlideSound(false);
        // The sound system lets the stopped sound go in its next update.
        level.sounds->update(1.0, 0.1);
        character->setSlideSound(true);
        EXPECT_NE(effects->getSlideSound(), nullptr) << "a new slide, a new sound";
        // The second sound is ended straight through the effects, and the sound system is emptied
        // while the level and the sample data are still alive.
        effects->stopSlideSound();
        level.sounds->removeAllControllers();
    }
    quarn::assets::ResourceManager::instance().unregisterProvider(&resources);
    resources.clear();
}

} // namespace
} // namespace quarn::pebblewick::test
