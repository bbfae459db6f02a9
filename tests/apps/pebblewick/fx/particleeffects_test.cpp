#include <gtest/gtest.h>

#include <optional>

#include "apps/pebblewick/fx/effectsrandom.h"
#include "apps/pebblewick/fx/particlesystemnode.h"
#include "apps/pebblewick/fx/stonedeleteparticles.h"
#include "quarn/objects/grid.h"
#include "quarn/physics/particlesystem/emitter.h"
#include "quarn/physics/particlesystem/particlecrowdcontroller.h"
#include "quarn/startup/randomseeds.h"
#include "quarn/visuals/quadspritecrowd.h"
#include "tests/apps/pebblewick/fx/effectstestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::physics::particlesystem::ParticleCrowdController;
using quarn::physics::particlesystem::ParticleSystem;
using quarn::physics::particlesystem::ParticleSystemRefPtr;
using quarn::physics::particlesystem::PointEmitter;
using quarn::visuals::QuadSpriteCrowd;

// A null node, a node without a visual and a visual of another type all give null, so callers can
// check one pointer.
QuadSpriteCrowd* crowdOf(quarn::objects::Node* node)
{
    return node ? dynamic_cast<QuadSpriteCrowd*>(node->getVisual()) : nullptr;
}

// The node does not hand out its system directly; the way leads through the crowd's controller. A
// missing link gives null instead of a crash.
ParticleSystem* systemOf(quarn::objects::Node* node)
{
    QuadSpriteCrowd* crowd = crowdOf(node);
    auto* controller = crowd ? dynamic_cast<ParticleCrowdController*>(crowd->getController()) : nullptr;
    return controller ? controller->getSystem() : nullptr;
}

void expectColor(const quarn::graphics::Color& actual, const quarn::graphics::Color& expected, const char* what)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

TEST_F(EffectsTest, AParticleNodeIsSetUpByItsScriptWithAShaderOfItsOwn)
{
    ParticleSystemRefPtr system(new ParticleSystem);
    quarn::graphics::TextureRefPtr texture = gradientTexture(2, 2);
    quarn::objects::NodeRefPtr node =
        createParticleSystemNode(system.get(), "scripts.particles.deletecrystalstone", texture.get());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getParent(), stage.particles.get());
    EXPECT_FLOAT_EQ(system->getLifetime(), 2.0f) << "the script's init ran on the system";
    QuadSpriteCrowd* crowd = crowdOf(node.get());
    ASSERT_NE(crowd, nullptr);
    // The script calls setScale(0.1, 0.6), so the margin has to be read after init has run; the
    // upper value, 0.6, is the one that ends up in it.
    EXPECT_FLOAT_EQ(crowd->getMargin(), 0.6f) << "the largest scale the script left";
    EXPECT_EQ(systemOf(node.get()), system.get());

    auto* shader = dynamic_cast<quarn::graphics::Shader*>(crowd->getMaterial());
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(shader->getTextureState(), nullptr);
    EXPECT_TRUE(shader->getTextureState()->isEnabled());
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getTexture().get(), texture.get());
    // A second effect binds its texture in its own shader.
    quarn::objects::NodeRefPtr other =
        createParticleSystemNode(ParticleSystemRefPtr(new ParticleSystem).get(), "scripts.particles.deletecrystaldust",
                                 nullptr);
    // The second effect is made without a texture on purpose. If both nodes shared one shader,
    // setting up this one could change unit 0 of the first, which the last check would show.
    ASSERT_TRUE(other);
    EXPECT_NE(crowdOf(other.get())->getMaterial(), crowd->getMaterial());
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getTexture().get(), texture.get());
}

TEST_F(EffectsTest, AnEffectThatCannotBeSetUpIsSkippedAndLogged)
{
    const struct
    {
        const char* key;
        bool level;
        const char* logged;
    } cases[] = {
        {"scripts.particles.missing", true, "no Lua function resource"},
        {"scripts.particles.noinit", true, "no \"init\""},
        {"scripts.particles.failing", true, "broken effect"},
        {"scripts.particles.deletecrystalstone", false, "no current level"},
    };
    for (const auto& c : cases) {
        quarn::test::LogCapture log;
        // For the case without a level, a second control with a null stage takes over as the
        // current one. It lives inside the loop body, so its destructor puts the fixture's control
        // back before the next case.
        std::optional<EffectsControl> none;
        if (!c.level)
            none.emplace(nullptr);
        ParticleSystemRefPtr system(new ParticleSystem);
        EXPECT_FALSE(createParticleSystemNode(system.get(), c.key, nullptr)) << c.key;
        EXPECT_TRUE(log.contains(c.logged)) << c.key << ": " << log.text();
        // The stage object itself is still there in the case without a level, so its particle
        // scene can be checked in all four cases. No half-built node may stay in it.
        EXPECT_TRUE(stage.particles->getChildren().empty()) << c.key;
    }
}

// A stone of a 2 by 2 grid at (3, 4, 5) drawn with the texture.
quarn::objects::NodeRefPtr stoneNode(quarn::graphics::Texture* texture)
{
    RefPtr<quarn::graphics::Shader> shader = texturedShader(texture);
    quarn::objects::NodeRefPtr node(new quarn::objects::Node);
    RefPtr<quarn::objects::Grid> grid(new quarn::objects::Grid(2.0f, 2.0f, 2, 2));
    grid->setMaterial(shader.get());
    node->setVisual(grid.get());
    node->setTranslationXYZ(3.0f, 4.0f, 5.0f);
    return node;
}

TEST_F(EffectsTest, AStoneDeleteBurstsChipsAndDustTintedByTheStoneThenStopsAndGoes)
{
    // One texture is baked into the atlas through a source node, the other is never shown to the
    // sampler. The burst then has to cope with a real texel in one pass and with the grey
    // substitute in the other.
    quarn::graphics::TextureRefPtr inAtlas = gradientTexture(4, 4);
    quarn::graphics::TextureRefPtr outside = gradientTexture(2, 2);
    stage.sampler = new PixelSampler;
    stage.sampler->setSize(4, 4);
    quarn::objects::NodeRefPtr atlasSource = stoneNode(inAtlas.get());
    stage.sampler->buildAtlas(std::vector<quarn::objects::Node*>{atlasSource.get()});

    for (quarn::graphics::Texture* texture : {inAtlas.get(), outside.get()}) {
        SCOPED_TRACE(texture == inAtlas.get() ? "in the atlas" : "outside the atlas");
        // Both passes share the stage, so the clock and the task list start afresh. The times
        // further down, 0.99 to 3.0, count from this zero.
        stage.time = 0.0;
        stage.scheduler->clear();
        quarn::objects::NodeRefPtr stone = stoneNode(texture);
        quarn::math::Vector center;
        // The call returns the radius and fills in the centre; the sizes and positions of the
        // burst are checked against both.
        const float radius = stone->getBoundingSphere(center);

        // The burst picks a random spot on the stone. With the seed fixed, the test draws the same
        // two numbers beforehand and works out the expected colour from them.
        quarn::startup::RandomSeeds::setFixedSeed(7);
        const float first = float(effectsRandom().next()), second = float(effectsRandom().next());
        quarn::graphics::Color sampled(0.0f, 0.0f, 0.0f, 1.0f);
        // The number drawn first serves as v and the second as u. Swapping them would fail in the
        // atlas pass, but not in the other one, where each spot is grey.
        stage.sampler->sampleNode(stone.get(), second, first, sampled);
        if (texture == outside.get())
            expectColor(sampled, quarn::graphics::Color(0.5f, 0.5f, 0.5f, 1.0f), "grey outside the atlas");
        // Setting the seed again rewinds the generator, so the burst draws the same pair. A
        // further draw between here and the spawn would shift the numbers and break the
        // comparison.
        quarn::startup::RandomSeeds::setFixedSeed(7);

        spawnStoneDeleteParticles(stone.get());
        ASSERT_EQ(stage.particles->getChildren().size(), 2u);
        quarn::objects::NodeRefPtr chips = stage.particles->getChildren()[0];
        quarn::objects::NodeRefPtr dust = stage.particles->getChildren()[1];
        ParticleSystemRefPtr chipSystem = systemOf(chips.get()), dustSystem = systemOf(dust.get());
        ASSERT_TRUE(chipSystem && dustSystem);

        expectColor(chipSystem->getColor(), sampled, "chips");
        // The dust is the chips' colour lifted by 0.2 per channel and mostly transparent: outside
        // the atlas, 0.5 grey becomes 0.7 with an alpha of 0.3.
        expectColor(dustSystem->getColor(),
                    quarn::graphics::Color(sampled.r + 0.2f, sampled.g + 0.2f, sampled.b + 0.2f, 0.3f), "dust");
        // The script left scales of 0.1 to 0.6, so these values show that the burst sets its own
        // from the stone's radius after init. A radius of 2 would give chips of 0.08 to 0.14 and
        // dust of 1 to 2.
        EXPECT_FLOAT_EQ(chipSystem->getScaleMin(), radius * 0.04f);
        EXPECT_FLOAT_EQ(chipSystem->getScaleMax(), radius * 0.07f);
        EXPECT_FLOAT_EQ(dustSystem->getScaleMin(), radius * 0.5f);
        EXPECT_FLOAT_EQ(dustSystem->getScaleMax(), radius);
        for (ParticleSystem* system : {chipSystem.get(), dustSystem.get()})
            EXPECT_FLOAT_EQ(static_cast<PointEmitter*>(system->getEmitter())->getRadius(), radius);
        for (quarn::objects::Node* node : {chips.get(), dust.get()}) {
            EXPECT_FLOAT_EQ(node->getTranslation().x, center.x);
            EXPECT_FLOAT_EQ(node->getTranslation().y, center.y);
            EXPECT_FLOAT_EQ(node->getTranslation().z, center.z);
        }

        // The script's lifetime is 2 s: output stops at 1 s, the nodes go at 3 s.
        stage.advanceTo(0.99);
        EXPECT_GT(chipSystem->getOutput(), 0.0f);
        // A step due at exactly the current time counts as due, hence the pairs of checks just
        // before and right on the mark. A particle sent out just under 1 s has lived its 2 s just
        // under 3 s, so removing the nodes at 3 s cuts none short.
        stage.advanceTo(1.0);
        EXPECT_EQ(chipSystem->getOutput(), 0.0f);
        EXPECT_EQ(dustSystem->getOutput(), 0.0f);
        stage.advanceTo(2.99);
        EXPECT_EQ(stage.particles->getChildren().size(), 2u);
        stage.advanceTo(3.0);
        // The empty scene also matters to the next pass, which again expects its own two nodes at
        // index 0 and 1.
        EXPECT_TRUE(stage.particles->getChildren().empty());
    }
}

TEST_F(EffectsTest, TheTimedStepsOutliveTheSceneThatHeldTheBurst)
{
    stage.sampler = nullptr;
    quarn::graphics::TextureRefPtr texture = gradientTexture(2, 2);
    {
        // The stone is released at the end of this block, before a timed step has run, so the
        // steps cannot count on it either.
        quarn::objects::NodeRefPtr stone = stoneNode(texture.get());
        spawnStoneDeleteParticles(stone.get());
    }
    ASSERT_EQ(stage.particles->getChildren().size(), 2u);
    // This reference is for the colour check and is given up again below; kept any longer, it
    // would itself keep the system alive and hide what the tasks hold.
    ParticleSystemRefPtr system = systemOf(stage.particles->getChildren()[0].get());
    expectColor(system->getColor(), quarn::graphics::Color(0.0f, 0.0f, 0.0f, 1.0f), "no sampler: untinted");
    // The level drops its particle scene before the tasks are due: they hold
    // what they act on, so running them later touches nothing freed.
    stage.particles->removeAllChildren();
    stage.particles = new quarn::objects::Node;
    system = nullptr;
    // One jump passes both the stop at 1 s and the removal at 3 s, so all the steps run in a
    // single update.
    stage.advanceTo(10.0);
    EXPECT_TRUE(stage.scheduler->getTasks().empty());
}

TEST_F(EffectsTest, AStoneDeleteWithoutALevelOrANodeIsHarmless)
{
    {
        EffectsControl none(nullptr);
        quarn::test::LogCapture log;
        spawnStoneDeleteParticles(nullptr);
        EXPECT_TRUE(log.contains("no current level")) << log.text();
    }
    // With the stage back in place a null node still gets its burst, placed at the origin as there
    // is no stone to take a centre from.
    spawnStoneDeleteParticles(nullptr);
    ASSERT_EQ(stage.particles->getChildren().size(), 2u);
    EXPECT_FLOAT_EQ(stage.particles->getChildren()[0]->getTranslation().x, 0.0f);
    // Two systems with two steps each, one to stop the output and one to remove the node, make
    // four tasks.
    EXPECT_EQ(stage.scheduler->getTasks().size(), 4u);
}

} // namespace
} // namespace quarn::pebblewick::test
