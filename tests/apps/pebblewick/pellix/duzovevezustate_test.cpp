// The duzovev-ezu look-around state on a level stage of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/pellix/duzovevezustate.h"
#include "apps/pebblewick/renderer/levelrenderpass.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "apps/pebblewick/stage/stage.h"
#include "tests/apps/pebblewick/pellix/soundtestsupport.h"
#include "tests/apps/pebblewick/pellix/walktestsupport.h"

namespace quarn::pebblewick::pellix::test {

namespace {

// A level stage whose time factor the state slows and whose render pass it
// draws with its own renderer.
class LookLevel : public Stage, public LevelServices
{
public:
    LookLevel() : Stage("looklevel", "", true) {}
    // The render pass is the only one of these services that the level really offers; the others
    // answer null, which is enough for what the state does in these tests.
    quarn::objects::Node* getParticleScene() override { return nullptr; }
    quarn::objects::Node* getFluffScene() override { return nullptr; }
    renderer::UniformManager* getUniformManager() override { return nullptr; }
    PixelSampler* getPixelSampler() override { return nullptr; }
    quarn::objects::Node* getPlayerNode() override { return nullptr; }
    renderer::LevelRenderPass* getStageRenderPass() override { return pass.get(); }

    renderer::LevelRenderPassRefPtr pass = new renderer::LevelRenderPass;
};

} // namespace

// The state acts on a level of its own and not on the fixture's stage: time factor and render pass
// are read from level, while the sounds are heard on stage.
class DuzovevEzuStateTest : public WalkFixture
{
protected:
    void SetUp() override
    {
        WalkFixture::SetUp();
        addFloor();
        addPlayer();
        frame(2);
        // Set before the state is made, so the tests do not depend on when it reads them. Height
        // 1.5 and distance 2 are the offset that the camera test expects.
        settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
        registry.setValue("duzovevezu.cameraHeight", "1.5");
        registry.setValue("duzovevezu.cameraDistance", "2");
        registry.setValue("input.invertMouse", "false");
        state = new duzovevezustate::DuzovevEzuState(player.get(), &level);
        player->createState(Pellix::STATE_DUZOVEVEZU, state.get());
    }

    duzovevezustate::DuzovevEzuInputStrategy& look() const { return *state->getLookStrategy(); }

    // The state gets the plain address of this level and changes it on entering and leaving, so
    // the level has to stay alive as long as the state is in use.
    LookLevel level;
    RefPtr<duzovevezustate::DuzovevEzuState> state;
};

TEST_F(DuzovevEzuStateTest, TimeFactorDropsAndComesBackExactly)
{
    EXPECT_STREQ(player->getState(Pellix::STATE_DUZOVEVEZU)->getName(), "DuzovevEzuState");
    level.setTimeFactor(0.37);
    player->switchToState(Pellix::STATE_DUZOVEVEZU);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_DUZOVEVEZU));
    EXPECT_DOUBLE_EQ(level.getTimeFactor(), duzovevezustate::DuzovevEzuState::TIME_FACTOR);
    EXPECT_FLOAT_EQ(character().getRun(), 0.0f);
    player->switchToState(Pellix::STATE_WALK);
    // Compared without tolerance, and with a factor that is not the normal one. Neither a reset to
    // 1 nor a value calculated back with a rounding error would pass.
    EXPECT_EQ(level.getTimeFactor(), 0.37);
}

TEST_F(DuzovevEzuStateTest, OwnRendererDrawsThePassAndTheSoundsFrameTheMode)
{
    const char* start = "sounds.pellix.duzovevezu.start";
    const char* ambient = "sounds.pellix.duzovevezu.ambient";
    const char* stop = "sounds.pellix.duzovevezu.stop";
    TestSounds sounds(stage, {start, ambient, stop});
    // Stands for the renderer the level had before; the pass must hold this same object again
    // after the state is left.
    const quarn::render::RendererRefPtr levels = new quarn::render::Renderer;
    level.pass->setRenderer(levels.get());

    player->switchToState(Pellix::STATE_DUZOVEVEZU);
    ASSERT_NE(state->getRenderer(), nullptr);
    EXPECT_NE(state->getRenderer(), levels.get());
    EXPECT_EQ(level.pass->getRenderer(), state->getRenderer());
    EXPECT_EQ(sounds.playing(), (std::set<std::string>{start, ambient}));
    // Only the ambient sound repeats without end (-1); the start sound plays once.
    for (const auto& controller : sounds.system->getControllers())
        EXPECT_EQ(controller->getLoop(), controller->getKey() == ambient ? -1 : 1) << controller->getKey();

    player->switchToState(Pellix::STATE_WALK);
    EXPECT_EQ(level.pass->getRenderer(), levels.get()) << "the level's renderer is back";
    // Leaving stops just the endless loop. The start sound is left to run out, so it is still
    // playing beside the stop sound.
    EXPECT_EQ(sounds.playing(), (std::set<std::string>{start, stop})) << "the ambient loop stops";

    // Entered again, the own renderer takes over once more and gives back
    // what the pass had then.
    level.pass->setRenderer(nullptr);
    // The pass has no renderer this time, so null must come back. A state that remembered the
    // renderer of its first entry would put that one in.
    player->switchToState(Pellix::STATE_DUZOVEVEZU);
    EXPECT_EQ(level.pass->getRenderer(), state->getRenderer());
    player->switchToState(Pellix::STATE_WALK);
    EXPECT_EQ(level.pass->getRenderer(), nullptr);
}

TEST_F(DuzovevEzuStateTest, LookSkipsTheFirstMoveAndStaysWithinTheLimits)
{
    player->switchToState(Pellix::STATE_DUZOVEVEZU);
    look().look(0.001f, 0.001f, 1.0f, false, false, false, 2);
    EXPECT_EQ(look().getYaw(), 0.0f) << "the first look after entering is dropped";
    EXPECT_EQ(look().getPitch(), 0.0f);
    look().look(0.001f, 0.001f, 1.0f, false, false, false, 2);
    // A move of 0.001 turns by 0.1, a factor of 100, and a positive vertical move lowers the
    // pitch. The values equal one move, which shows that the dropped look left nothing behind.
    EXPECT_NEAR(look().getYaw(), 0.1f, 1e-5f);
    EXPECT_NEAR(look().getPitch(), -0.1f, 1e-5f);
    // Inverted by the call and again by the setting: as not inverted.
    look().setInvert(true);
    // The two inversions cancel out, so the pitch goes on from -0.1 to -0.2 in the same direction
    // as before.
    look().look(0.0f, 0.001f, 1.0f, false, false, true, 2);
    EXPECT_NEAR(look().getPitch(), -0.2f, 1e-5f);
    // Each of these moves, times 100, is far beyond the limit. The signs change so that both ends
    // of the range are reached, and the clamp has to hold after every single move.
    for (float move : {5.0f, -50.0f, 50.0f}) {
        look().look(move, move, 1.0f, false, false, false, 1);
        EXPECT_LE(std::fabs(look().getYaw()), look().getLimit());
        EXPECT_LE(std::fabs(look().getPitch()), look().getLimit());
    }
    // The last move, up under the inverting setting, pitches up to the limit.
    EXPECT_FLOAT_EQ(look().getYaw(), 0.2f);
    EXPECT_FLOAT_EQ(look().getPitch(), 0.2f);
}

TEST_F(DuzovevEzuStateTest, CameraLooksFromTheOffsetAlongTheTurnedView)
{
    player->switchToState(Pellix::STATE_DUZOVEVEZU);
    strategies::CameraStrategy& camera = *state->getCameraStrategy();
    camera.update(0.0, STEP);
    // The player faces +z: the offset (0, 1.5, -2) is behind it, the view ahead.
    const quarn::math::Quaternion n = player->getNode()->getRotation();
    // The expected values are turned by the node's actual rotation, so they hold for whatever
    // heading the fixture gives the player.
    const Vector eye = n.rotate(Vector(0.0f, 1.5f, -2.0f));
    const Vector ahead = n.rotate(Vector(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(camera.getEye().x, eye.x, 1e-4f);
    EXPECT_NEAR(camera.getEye().y, eye.y, 1e-4f);
    EXPECT_NEAR(camera.getEye().z, eye.z, 1e-4f);
    EXPECT_NEAR(camera.getDirection().x, ahead.x, 1e-4f);
    EXPECT_NEAR(camera.getDirection().z, ahead.z, 1e-4f);
    // The pivot lies ahead of the eye along the view, so the difference in height has to match the
    // view's own y.
    EXPECT_NEAR(camera.getPivot().y - camera.getEye().y, ahead.y, 1e-4f);
}

} // namespace quarn::pebblewick::pellix::test
