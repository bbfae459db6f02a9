// The actor's character on a Bullet floor (air time, the entity stood on,
// the body placed without losing its motion) and the ground colour blend.
#include "apps/pebblewick/actor/actorcharactercontroller.h"

#include <cmath>

#include "apps/pebblewick/actor/actoreffectcontroller.h"
#include "apps/pebblewick/actor/actorsoundkey.h"
#include "apps/pebblewick/fx/pixelsampler.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/objects/mesh.h"
#include "tests/apps/pebblewick/actor/actortestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::physics::CharacterController;

// Gives the character tests one shared starting scene: a walker that has settled on a floor. The
// floor is kept in a member so that a test can compare it with the entity the character reports
// standing on, or change its sound configuration.
class ActorCharacterTest : public ActorFixture
{
protected:
    RefPtr<TestActor> standing()
    {
        // The floor has to be in the world before the steps below run, or the walker would have
        // nothing to land on.
        floor = addFloor();
        // The model is a 1.3 high box centred on the node, so it reaches 0.65 down. At y 0.66 its
        // underside starts 0.01 above y = 0.
        RefPtr<TestActor> actor = addActor("models.walker", 1.3f, 0.0f, Vector(0.0f, 0.66f, 0.0f));
        actor->findCal3DAnimationController();
        actor->getCharacterController()->setDriving(true);
        // Ten steps let the character settle. The tests read its state straight after this and
        // expect it to be grounded already.
        step(10);
        return actor;
    }
    RefPtr<TestEntity> floor;
};

TEST_F(ActorCharacterTest, AirTimeAndTheEntityStoodOn)
{
    RefPtr<TestActor> actor = standing();
    ActorCharacterController* character = actor->getCharacterController();
    ASSERT_EQ(character->getMovementState(), CharacterController::MS_GROUNDED);
    EXPECT_EQ(character->getAirTime(), 0.0);
    EXPECT_EQ(character->getGroundEntity(), floor.get());
    ASSERT_NE(actor->getEffectController(), nullptr);
    EXPECT_TRUE(actor->getEffectController()->isActive()) << "driving on the ground";

    // Off the ground the floor is kept for a quarter of a second.
    character->warp(Vector(0.0f, 20.0f, 0.0f));
    // One step is enough to turn grounded into falling, but the air time is then only 1/60 s, so
    // the floor is still reported.
    step(1);
    ASSERT_EQ(character->getMovementState(), CharacterController::MS_FALLING);
    EXPECT_EQ(character->getGroundEntity(), floor.get());
    EXPECT_FALSE(actor->getEffectController()->isActive());
    EXPECT_NEAR(actor->getNode()->getTranslation().y, character->getPosition().y, 0.5f)
        << "warping moves the actor's node along";
    // With the step above this makes 13 steps, and 13/60 is about 0.217 s, still under the quarter
    // second.
    step(12);
    EXPECT_NEAR(character->getAirTime(), 13.0 / 60.0, 1e-9);
    EXPECT_EQ(character->getGroundEntity(), floor.get());
    // Now 16 steps have passed, and 16/60 is about 0.267 s. That is the first check beyond 0.25,
    // where the floor must be dropped.
    step(3);
    EXPECT_GE(character->getAirTime(), 0.25);
    EXPECT_EQ(character->getGroundEntity(), nullptr);

    // The jump is made in mid-air with no ground entity left, and it must still switch the
    // character to rising. The air time then reads exactly 1.0 instead of growing from 16/60, so
    // the jump replaces the time gathered so far.
    character->jump(3.0f, 0.5);
    step(1);
    ASSERT_EQ(character->getMovementState(), CharacterController::MS_RISING);
    EXPECT_EQ(character->getAirTime(), 1.0) << "a jump counts as a second in the air";
}

// Sound events follow the configuration of the ground stood on, with the
// player's own sounds on bare ground and in the air.
TEST_F(ActorCharacterTest, SoundKeysFollowTheGroundStoodOn)
{
    RefPtr<TestActor> actor = standing();
    ASSERT_EQ(actor->getCharacterController()->getGroundEntity(), floor.get());
    // The floor has no sound configuration yet, so the middle part of the key falls back to the
    // player's own set. Setting one on the floor changes the next key at once, without a step in
    // between.
    EXPECT_EQ(actorSoundKey(*actor, "step"), "sounds.pellix.step");
    floor->setSoundConfiguration("gravel");
    EXPECT_EQ(actorSoundKey(*actor, "step"), "sounds.gravel.step");
    actor->getCharacterController()->warp(Vector(0.0f, 20.0f, 0.0f));
    // Twenty steps are about 0.33 s, past the quarter second for which the floor is kept. With
    // fewer than 15 the key would still follow the gravel.
    step(20);
    ASSERT_EQ(actor->getCharacterController()->getGroundEntity(), nullptr);
    EXPECT_EQ(actorSoundKey(*actor, "land"), "sounds.pellix.land");
}

// The ground under a driven actor is sampled through the level's pixel
// sampler every frame; a ground without texture counts as the sampler's
// default grey.
TEST_F(ActorCharacterTest, TheGroundIsSampledThroughTheLevelsSampler)
{
    RefPtr<TestActor> actor = standing();
    ActorEffectController* effect = actor->getEffectController();
    ASSERT_NE(effect, nullptr);
    // The ten steps of standing() have already run without a sampler, so a zero here shows that
    // those frames left the colour untouched.
    EXPECT_EQ(effect->getGroundColour()[0], 0.0f) << "no sampler, nothing blended";
    stage.pixelSampler = new PixelSampler;
    step(5);
    ASSERT_EQ(actor->getCharacterController()->getMovementState(), CharacterController::MS_GROUNDED);
    // Every hit of the ray blends in a tenth: at least one a frame.
    const float leastExpected = 0.5f * (1.0f - std::pow(0.9f, 5.0f));
    // Blending towards 0.5 from black leaves 0.9 of the gap each time. Five blends give 0.5 * (1 -
    // 0.59049), about 0.205, as the lower bound. More hits per frame only raise the value, and it
    // stays below 0.5 because the gap shrinks without closing.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(effect->getGroundColour()[i], leastExpected - 1e-4f) << i;
        EXPECT_LT(effect->getGroundColour()[i], 0.5f) << i;
    }
}

TEST_F(ActorCharacterTest, PlacingTheBodyKeepsItsMotion)
{
    RefPtr<TestActor> actor = standing();
    ActorCharacterController* character = actor->getCharacterController();
    quarn::physics::Body* body = character->getBody();
    ASSERT_NE(body, nullptr);
    // The velocity is set on the body directly, behind the controller's back, so that a sync which
    // resets the motion would show.
    body->setLinearVelocity(Vector(1.0f, 2.0f, 3.0f));
    character->setCurrentRotation(0.5f);
    // Carries the controller's position and rotation over to the body. The rotation set above
    // reaches the body here, with no world step that could alter the velocity first.
    character->syncBody();
    EXPECT_NEAR(body->linearVelocity().y, 2.0f, 1e-4f);
    EXPECT_NEAR(body->position().x, character->getPosition().x, 1e-4f);
    const quarn::math::Quaternion expected(character->getRotationAxis(), 0.5f);
    const quarn::math::Quaternion r = body->orientation();
    // The dot product of two unit quaternions is 1 or -1 when they describe the same rotation,
    // since q and -q turn alike. Hence the absolute value.
    EXPECT_NEAR(std::fabs(r.x * expected.x + r.y * expected.y + r.z * expected.z + r.w * expected.w), 1.0f, 1e-4f);
}

TEST(ActorEffectTest, GroundSamplesFollowTheGameSeed)
{
    seedGameGenerators(99);
    // The state is read before a number is drawn, while it still equals the seed.
    EXPECT_EQ(groundSampleRandom().getState(), 99u);
}

TEST(ActorEffectTest, GroundColourBlend)
{
    // Each row gives a sample and the colour after one blend from black. The sample (0.2, 0.1, 0)
    // sums to 0.3, is scaled by 0.5 / 0.3 to (0.333, 0.167, 0), and a tenth of that is expected.
    // The nearly black row sums to 0.1 and counts as 0.5 grey, hence 0.05 in all three channels.
    struct Case
    {
        const char* what;
        float sample[3];
        float blended[3];
    };
    // From black, one sample is mixed in at 0.1.
    const Case cases[] = {
        {"bright sample as it is", {0.5f, 0.25f, 0.25f}, {0.05f, 0.025f, 0.025f}},
        {"dark sample brightened to a sum of 0.5", {0.2f, 0.1f, 0.0f}, {0.0333333f, 0.0166667f, 0.0f}},
        {"nearly black sample turns grey", {0.05f, 0.05f, 0.0f}, {0.05f, 0.05f, 0.05f}},
    };
    for (const Case& c : cases) {
        // A new controller per case starts from black again. It also shows that blending needs no
        // actor.
        RefPtr<ActorEffectController> effect = new ActorEffectController(nullptr);
        // Cleared first, so that the 1.0 checked below must come from the blend itself.
        effect->setGroundIntensity(0.0f);
        effect->blendGroundSample(c.sample[0], c.sample[1], c.sample[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(effect->getGroundColour()[i], c.blended[i], 1e-5f) << c.what << " " << i;
        EXPECT_EQ(effect->getGroundIntensity(), 1.0f);
        EXPECT_TRUE(effect->isActive());
    }
    // Repeated samples converge on the sample.
    RefPtr<ActorEffectController> effect = new ActorEffectController(nullptr);
    // After 200 blends the remaining gap is 0.9 to the power of 200, below 1e-9, so the tolerance
    // is met with ease. The sample sums to 1.5 and is therefore not brightened.
    for (int i = 0; i < 200; ++i)
        effect->blendGroundSample(0.9f, 0.3f, 0.3f);
    EXPECT_NEAR(effect->getGroundColour()[0], 0.9f, 1e-4f);
}

} // namespace
} // namespace quarn::pebblewick::test

namespace quarn::pebblewick::test {
namespace {

// A depth state that can be created without a renderer: applying and merging do nothing, and the
// test reads back the write flag that the effect controller sets on it.
class TestDepthState : public quarn::graphics::DepthBufferState
{
public:
    TestDepthState() : DepthBufferState(nullptr) {}
    void apply() override {}
    void merge(const quarn::graphics::RenderState&) override {}
    quarn::graphics::RenderState* clone() const override { return new TestDepthState(*this); }

protected:
    // Two states never compare equal, not even a state with itself.
    bool equalsImpl(const quarn::graphics::RenderState&) const override { return false; }
};

// The ground light and the model's depth writes follow the effect state.
TEST_F(ActorCharacterTest, GroundLightAndDepthWrites)
{
    quarn::graphics::ShaderRefPtr shader = new quarn::graphics::Shader;
    auto* programs = new quarn::graphics::ShaderProgramState(nullptr);
    shader->setShaderProgramState(programs);
    // The controller finds this uniform by its name when the material is bound, which the check on
    // getGroundLight() below relies on.
    quarn::graphics::UniformRefPtr light = new quarn::graphics::uniforms::VectorUniform(
        Vector(0.0f, 0.0f, 0.0f, 1.0f), "groundLight");
    programs->addFragmentUniform(light);
    auto* depth = new TestDepthState;
    shader->setDepthBufferState(depth);

    RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
    mesh->setVertexBuffer(quarn::bullet::test::boxMesh(0.5f, 0.65f, 0.5f)->getVertexBuffer());
    mesh->setMaterial(shader.get());
    quarn::objects::NodeRefPtr model = new quarn::objects::Node(mesh.get());
    RefPtr<NodeResource> resource = new NodeResource(model.get());
    // The model must be registered under its key before loadScene() asks for that key.
    quarn::assets::ResourceManager::instance().registerResource("models.lit", resource.get());
    RefPtr<TestActor> actor = new TestActor;
    actor->loadScene("models.lit");
    actor->createEffectController();
    ActorEffectController* effect = actor->getEffectController();
    effect->bindMaterial(shader.get());
    ASSERT_EQ(effect->getGroundLight(), light.get());

    effect->setGroundColour(0.2f, 0.4f, 0.6f);
    struct Case
    {
        float transparency;
        bool writes;
    };
    // Depth writes stop from a transparency of 0.5 upwards, and 0.49 still writes. The order goes
    // on, off, on, off, so the controller has to switch the writes back on as well as off.
    for (const Case& c : {Case{0.0f, true}, Case{0.5f, false}, Case{0.49f, true}, Case{0.9f, false}}) {
        effect->setTransparency(c.transparency);
        // The update is what carries the colour and transparency into the uniform and the depth
        // state. The uniform's w is the opacity, for example 1 - 0.9 = 0.1.
        effect->update(0.0, STEP);
        const Vector& value = effect->getGroundLight()->get();
        EXPECT_FLOAT_EQ(value.x, 0.2f);
        EXPECT_FLOAT_EQ(value.z, 0.6f);
        EXPECT_FLOAT_EQ(value.w, 1.0f - c.transparency);
        EXPECT_EQ(effect->getDepthState(), depth);
        EXPECT_EQ(depth->isWritable(), c.writes) << c.transparency;
    }

    // A material without the uniform leaves the light unbound.
    quarn::graphics::ShaderRefPtr plain = new quarn::graphics::Shader;
    // Binding again must also forget the light of the previous material, or later updates would
    // keep writing to it.
    effect->bindMaterial(plain.get());
    EXPECT_EQ(effect->getGroundLight(), nullptr);
    // An update with no light bound has to run through without touching one.
    effect->update(0.0, STEP);
}

} // namespace
} // namespace quarn::pebblewick::test
